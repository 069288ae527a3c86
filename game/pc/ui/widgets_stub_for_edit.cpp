// Temporary: lets the edit boxes' tests link until the widgets land.
#include "game/pc/ui/pc_ui.h"

bool pc_scroll_bar(PcUi&, int&, bool, int, int, int, int, int, int, bool) {
    return false;
}

int pc_drop_menu(PcUi&, int, int, int, const std::string_view*, int, const bool*, bool&, bool, const bool*,
                 bool) {
    return -1;
}
