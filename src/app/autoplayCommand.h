#pragma once
namespace app {
struct Arguments;
// bubbles --autoplay (--level N | --all) --games K [--seed S] [--jobs J] [--player strong|casual]
//         [--boosts] [--record F] [--levels DIR] [--store PATH]
int autoplayCommand(const Arguments& arguments);
} // namespace app
