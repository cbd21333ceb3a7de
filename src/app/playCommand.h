#pragma once
namespace app {
struct Arguments;
// bubbles --headless --level N --script F [--seed S] [--report FILE] [--levels DIR] [--store PATH]
int playScriptCommand(const Arguments& arguments);
} // namespace app
