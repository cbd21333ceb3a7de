#pragma once
namespace app {
// bubbles --headless --level N --script F [--seed S] [--report FILE] [--levels DIR] [--store PATH]
int playScriptCommand(int argc, char** argv);
} // namespace app
