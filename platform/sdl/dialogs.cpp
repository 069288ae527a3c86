// Message boxes and the clipboard on SDL.
#include "platform/internal.h"
#include "platform/platform.h"

#include "common/cp1251.h"
#include "platform/sdl/sdl_local.h"

namespace plat {

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
    int answer = 0;
    // When the override reports that it handled the box, its answer is returned and nothing is
    // shown.
    if (internal::message_box_override(text, caption, flags, answer)) return answer;
    const std::string text_utf8 = cp1251::to_utf8(text), caption_utf8 = cp1251::to_utf8(caption);
    // The low four bits choose the buttons. Any value other than kMbYesNo gets a single OK button.
    const bool yes_no = (flags & 0x0F) == kMbYesNo;
    // "Да" / "Нет" / "OK", spelled as UTF-8 bytes because SDL takes UTF-8.
    const SDL_MessageBoxButtonData yes_no_buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "\xD0\x9D\xD0\xB5\xD1\x82"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "\xD0\x94\xD0\xB0"},
    };
    const SDL_MessageBoxButtonData ok_button[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"},
    };
    // The next four bits choose the icon. Anything other than error or warning shows as
    // information.
    const unsigned icon = flags & 0xF0;
    SDL_MessageBoxData box{};
    box.flags = icon == kMbIconError     ? SDL_MESSAGEBOX_ERROR
                : icon == kMbIconWarning ? SDL_MESSAGEBOX_WARNING
                                         : SDL_MESSAGEBOX_INFORMATION;
    // The box is parented to the game window when there is one. Before any window exists this is
    // null, and the box stands alone.
    box.window = sdl::g_window;
    box.title = caption_utf8.c_str();
    box.message = text_utf8.c_str();
    box.numbuttons = yes_no ? 2 : 1;
    box.buttons = yes_no ? yes_no_buttons : ok_button;
    // If the box cannot be shown, or it is closed without pressing a button (SDL then reports -1),
    // the message is logged and the flag-based default answer is returned.
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0) {
        internal::message_box_log(text, caption);
        return internal::message_box_default(flags);
    }
    return answer;
}

bool clipboard_set_text(const std::string& text) {
    return SDL_SetClipboardText(cp1251::to_utf8(text).c_str()) == 0;
}

bool clipboard_get_text(std::string& out) {
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return false;
    // The clipboard's UTF-8 text is converted to CP1251. SDL allocated the buffer, so SDL_free
    // releases it.
    out = cp1251::from_utf8(utf8);
    SDL_free(utf8);
    return true;
}

// SDL carries only text on the clipboard.
bool clipboard_set_dib(const void*, size_t) {
    return false;
}

} // namespace plat
