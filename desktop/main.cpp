// Process entry: the program takes no arguments; everything happens in run(),
// with the settings this executable was built with.
#include "desktop/src/lib/run.h"

#include "zarn_program_settings.h"

int main() { zarn::desktop::run(zarn::desktop::program_settings()); }
