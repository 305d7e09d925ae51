#pragma once
// The interactive program: title screen, database choice, the output and starting-individual
// menus, until the user leaves.
#include <string>
#include <string_view>

namespace kr {

// command_tail: the database directory given on the command line, or empty. Takes over the
// terminal for the menus; non-zero, with a message, when there is no terminal to take.
int RunInteractive(const std::string& command_tail);

// The menus over whatever presenter is in use, from start-up to the user's leaving; 0 then.
// program_path places the recent-directory list (the running program's own path).
int RunMainFlow(std::string_view command_tail, std::string_view program_path);

}  // namespace kr
