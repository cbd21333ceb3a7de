#pragma once
// The level tools of the command line, on a headless engine, judging files by the level check
// (level/levelCheck.h).

namespace app {

struct Arguments;

// `--check-levels [DIR]`: every DIR/*.txt, each problem as
// "file:line: reason" on stdout ("file:line: warning: reason" for warnings); 1 if there was an
// error, or a warning with --strict, else a one-line summary and 0.
// Honours --levels DIR (the default folder) and --seed N.
int checkLevelsCommand(const Arguments& arguments);

// `--level-info FILE`: the level record the game reads from FILE, as JSON on stdout; 1 with
// "file:line: reason" on stderr if the game could not read it.
int levelInfoCommand(const Arguments& arguments);

} // namespace app
