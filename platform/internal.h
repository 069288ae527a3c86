// Pieces shared by the platform backends; not part of the interface the game sees.
#pragma once

#include <string>

namespace plat::internal {

// Answers a message box from DIALGRAD_MSGBOX_ANSWER when it is set (the box is then only logged).
bool message_box_override(const std::string& text, const std::string& caption, unsigned flags, int& answer);
// The answer a box gets when it cannot be shown at all.
int message_box_default(unsigned flags);
// Logs a box's text to standard error in UTF-8.
void message_box_log(const std::string& text, const std::string& caption);

} // namespace plat::internal
