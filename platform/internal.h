// Pieces shared by the platform backends; not part of the interface the game sees.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

namespace plat::internal {

// Answers a message box from DIALGRAD_MSGBOX_ANSWER when it is set (the box is then only logged).
bool message_box_override(const std::string& text, const std::string& caption, unsigned flags, int& answer);
// The answer a box gets when it cannot be shown at all.
int message_box_default(unsigned flags);
// Logs a box's text to standard error in UTF-8.
void message_box_log(const std::string& text, const std::string& caption);

// Repeats a POSIX call that a signal interrupted.
template <class Call>
auto no_eintr(Call call) {
    decltype(call()) result;
    do result = call();
    while (result == -1 && errno == EINTR);
    return result;
}
// POSIX files: writes everything, retrying after signals.
bool write_all(int fd, const void* data, size_t size);
// renameat2 with RENAME_NOREPLACE; where a file system lacks the flag, a hard link and an unlink
// for files, a check for the target and a rename for folders.
bool rename_noreplace_at(int from_dir, const char* from, int to_dir, const char* to);

} // namespace plat::internal
