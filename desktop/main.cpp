// Process entry: the program takes no arguments; everything happens in run().
#include "desktop/src/lib/run.h"

int main() { zarn::desktop::run(); }
