// Headless backend for tests: no window, events only from post_event, an in-memory clipboard.
#include "platform/internal.h"
#include "platform/null/null_control.h"
#include "platform/platform.h"

#include <deque>

namespace plat {
namespace {
// Everything the headless backend keeps between calls. reset brings back exactly these defaults.
struct NullState {
    std::deque<Event> events;
    std::string clipboard;
    DisplayMode desktop{1024, 768, 32};
    std::vector<DisplayMode> modes{{640, 480, 32}, {800, 600, 32}, {1024, 768, 32}};
    bool minimised = false;
    bool foreground = true;
    bool cursor_visible = true;
    bool window = false;
};
NullState g_null;

// The two pixel formats on offer. The pixel_format_ functions number them from 1, so number n is
// kFormats[n - 1].
const PixelFormat kFormats[] = {
    {true, true, true, true, false, false, false, false, false, 32, 24, 8, 0},
    {true, true, true, true, false, false, false, true, false, 32, 16, 0, 64},
};
} // namespace

namespace null_control {
void set_desktop(const DisplayMode& desktop, const std::vector<DisplayMode>& modes) {
    g_null.desktop = desktop;
    g_null.modes = modes;
}
void set_minimised(bool minimised) {
    g_null.minimised = minimised;
}
void set_foreground(bool foreground) {
    g_null.foreground = foreground;
}
bool cursor_visible() {
    return g_null.cursor_visible;
}
void reset() {
    // This also empties the event queue and the clipboard. The audio device is kept apart and is
    // left untouched.
    g_null = NullState{};
}
} // namespace null_control

void gl_request_software() {}
bool window_create(const std::string&, int, int) {
    // Always succeeds. The GL context calls below then succeed only while this flag is set.
    return g_null.window = true;
}
void window_destroy() {
    g_null.window = false;
}
bool window_is_unicode() {
    return true;
}
int pixel_format_count() {
    return static_cast<int>(std::size(kFormats));
}
bool pixel_format_describe(int number, PixelFormat& out) {
    if (number < 1 || number > pixel_format_count()) return false;
    out = kFormats[number - 1];
    return true;
}
int pixel_format_choose(int, int) {
    // Whatever is asked, the first format is the answer.
    return 1;
}
bool pixel_format_set(int number) {
    return number >= 1 && number <= pixel_format_count();
}
bool gl_create_context() {
    return g_null.window;
}
bool gl_make_current() {
    return g_null.window;
}
void gl_delete_context() {}
int gl_depth_bits() {
    return 24;
}
void* gl_proc_address(const char*) {
    return nullptr;
}
bool gl_has_swap_control() {
    return false;
}
void gl_set_swap_interval(int) {}
void gl_swap() {}
void window_set_title(const std::string&) {}
void window_adjust_rect(int client_w, int client_h, bool full_screen, int& outer_w, int& outer_h) {
    // A fixed frame is added when windowed: a 640 by 480 client needs a 648 by 510 window. Full
    // screen adds nothing.
    outer_w = client_w + (full_screen ? 0 : 8);
    outer_h = client_h + (full_screen ? 0 : 30);
}
void window_set_style(bool) {}
void window_place(int, int, int, int, bool) {}
void window_show() {}
bool window_client_size(int&, int&) {
    // Never reports a client size.
    return false;
}
void window_minimise() {
    g_null.minimised = true;
}
bool window_is_minimised() {
    return g_null.minimised;
}
bool window_is_foreground() {
    return g_null.foreground;
}
std::string foreground_window_class() {
    return {};
}
std::string foreground_process_path() {
    return {};
}

DisplayMode desktop_mode() {
    return g_null.desktop;
}
bool work_area(int& x, int& y, int& w, int& h) {
    // The bottom 40 rows are held back: a 1024 by 768 desktop gives a 1024 by 728 work area.
    x = 0, y = 0, w = g_null.desktop.width, h = g_null.desktop.height - 40;
    return true;
}
std::vector<DisplayMode> display_modes(int max_count) {
    auto modes = g_null.modes;
    // Keeps the first max_count modes, in the order set_desktop gave them.
    if (static_cast<int>(modes.size()) > max_count) modes.resize(static_cast<size_t>(max_count));
    return modes;
}
bool display_set_full_screen(int width, int height, int bits) {
    // Only reports whether the mode is listed, and changes nothing. A bits value of 0 accepts any
    // depth.
    for (const auto& m : g_null.modes)
        if (m.width == width && m.height == height && (bits == 0 || m.bits == bits)) return true;
    return false;
}
void display_restore_desktop() {}

bool poll_event(Event& out) {
    // Events come out in the order post_event queued them.
    if (g_null.events.empty()) return false;
    out = g_null.events.front();
    g_null.events.pop_front();
    return true;
}
void post_event(const Event& event) {
    g_null.events.push_back(event);
}

void cursor_show(bool visible) {
    g_null.cursor_visible = visible;
}
void cursor_warp(int, int) {}
void mouse_capture(bool) {}

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
    int answer = 0;
    // A set override answers without logging. Otherwise the box is logged and gets the default
    // answer for its flags.
    if (internal::message_box_override(text, caption, flags, answer)) return answer;
    internal::message_box_log(text, caption);
    return internal::message_box_default(flags);
}

bool clipboard_set_text(const std::string& text) {
    g_null.clipboard = text;
    return true;
}
bool clipboard_get_text(std::string& out) {
    // Never fails. Before any clipboard_set_text it hands out an empty string.
    out = g_null.clipboard;
    return true;
}
bool clipboard_set_dib(const void*, size_t) {
    // Pictures cannot be put on this clipboard.
    return false;
}

} // namespace plat
