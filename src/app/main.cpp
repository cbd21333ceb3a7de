// The game's command line.
#include "app/commandLine.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
