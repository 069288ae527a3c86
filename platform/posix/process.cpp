/*
 * Starts external programs without waiting for them, and hands web addresses to xdg-open the same
 * way. Each child gets the current environment and a detached thread that waits for its exit.
 */
#include "platform/platform.h"

#include "common/text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace plat {

bool process_start(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0]. A nonzero result means no child was started.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reap the child whenever it ends, so that it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool open_url(const std::string& url) {
    const std::string lower = text::lower_1251(url);
    const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!web) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return process_start({"xdg-open", url});
}

} // namespace plat
