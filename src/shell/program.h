#pragma once
namespace kr {

// The whole program: the command-line mode when a report is asked for, else the menus.
int RunProgram(int argc, char** argv);

}  // namespace kr
