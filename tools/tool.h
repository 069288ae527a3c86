// dialgrad-tool: developer commands. Each command lives in its own file and registers itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

using ToolArgs = std::vector<std::string>; // the arguments after the command's name (UTF-8)

struct ToolCommand {
    ToolCommand(const char* name, const char* usage, std::function<int(const ToolArgs&)> run);
};
