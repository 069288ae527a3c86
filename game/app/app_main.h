#pragma once

#include <string>

// The whole run: start-up, the main loop and shut-down. `command_line` holds the arguments after
// the program's name (CP1251). Returns the process's exit code.
int app_main(const std::string& command_line);
