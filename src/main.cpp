/*
 * Passes the arguments to RunProgram and returns its result as exit status.
 */
#include "shell/program.h"

int main(int argc, char** argv) { return kr::RunProgram(argc, argv); }
