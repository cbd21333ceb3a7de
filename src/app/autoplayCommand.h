#pragma once
namespace app {
// bubbles --autoplay (--level N | --all) --games K [--seed S] [--jobs J] [--player strong|casual]
//         [--boosts] [--record F] [--levels DIR]
int autoplayCommand(int argc, char** argv);
} // namespace app
