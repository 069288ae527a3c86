/*
 * Runs the developer command named by the first argument, passing it the remaining arguments. Each
 * command is registered by a ToolCommand object, and the return value of its function is the exit
 * code. With no argument or an unknown name, every registered usage line is printed in name order
 * and the exit code is 2.
 */
#include "tools/tool.h"

#include <cstdio>
#include <map>

namespace {
struct Entry {
    const char* usage;
    std::function<int(const ToolArgs&)> run;
};
// A function-local static, so the table already exists when ToolCommand constructors in other
// files run during static initialisation, whatever order those files are initialised in.
std::map<std::string, Entry>& commands() {
    static std::map<std::string, Entry> table;
    return table;
}
} // namespace

ToolCommand::ToolCommand(const char* name, const char* usage, std::function<int(const ToolArgs&)> run) {
    // A second registration under the same name replaces the first.
    commands()[name] = {usage, std::move(run)};
}

int main(int argc, char** argv) {
    if (argc >= 2) {
        const auto it = commands().find(argv[1]);
        if (it != commands().end()) return it->second.run(ToolArgs(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "usage: dialgrad-tool COMMAND ARGS...\n");
    for (const auto& [name, entry] : commands()) std::fprintf(stderr, "  %s %s\n", name.c_str(), entry.usage);
    return 2;
}
