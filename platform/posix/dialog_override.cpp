/*
 * Lets an environment variable answer message boxes without user interaction, logging each skipped
 * box to stderr with caption and text converted from CP1251 to UTF-8, and gives the default answer
 * when no box can be shown. The low four flag bits pick the button set; only the yes/no set gets a
 * non-OK answer.
 */
#include "platform/internal.h"
#include "platform/platform.h"

#include "common/cp1251.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::internal {

void message_box_log(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "[%s] %s\n", cp1251::to_utf8(caption).c_str(), cp1251::to_utf8(text).c_str());
}

int message_box_default(unsigned flags) {
    return (flags & 0x0F) == kMbYesNo ? kIdNo : kIdOk;
}

bool message_box_override(const std::string& text, const std::string& caption, unsigned flags, int& answer) {
    const char* forced = std::getenv("DIALGRAD_MSGBOX_ANSWER");
    if (!forced || !*forced) return false;
    message_box_log(text, caption);
    const bool yes_no = (flags & 0x0F) == kMbYesNo;
    if (!yes_no)
        answer = kIdOk;
    else
        answer = std::strcmp(forced, "yes") == 0 ? kIdYes : kIdNo;
    return true;
}

} // namespace plat::internal
