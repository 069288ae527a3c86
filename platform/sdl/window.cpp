// Window, OpenGL context, pixel formats and display modes on SDL2 (with GLX for the format list).
#include "platform/platform.h"

#include "common/cp1251.h"
#include "platform/sdl/sdl_local.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace sdl {
// The one SDL window, shared through sdl_local.h with the event and dialog code. It stays null
// until window_create succeeds.
SDL_Window* g_window = nullptr;
}
using sdl::g_window;

namespace {

// The title, size and software flag are kept so that make_window can rebuild the window with the
// same settings. formats caches the pixel-format list, and formats_listed records that the list
// was built.
struct WindowSetup {
    std::string title_utf8;
    int width = 800, height = 600;
    bool software = false;
    SDL_GLContext context = nullptr;
    std::vector<PixelFormat> formats;
    bool formats_listed = false;
};
WindowSetup g_setup;

// Bytes per pixel × 8, so that a 24-bit X visual stored in 32 bits reads as 32 bits, as on Windows.
int bits_of(Uint32 format) {
    return SDL_BYTESPERPIXEL(format) * 8;
}

// Opens its own X connection, separate from SDL's, and closes it at the end. Each GLX config
// becomes one PixelFormat in GLX's order, and format number n is entry n - 1.
void list_formats_from_glx() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    for (int i = 0; configs && i < count; ++i) {
        const auto attr = [&](int name) {
            int v = 0;
            glXGetFBConfigAttrib(display, configs[i], name, &v);
            return v;
        };
        PixelFormat f;
        // A format can draw to a window only if it has the window bit and a visual id.
        f.draw_to_window = (attr(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) && attr(GLX_VISUAL_ID) != 0;
        f.support_opengl = true;
        f.double_buffer = attr(GLX_DOUBLEBUFFER) != 0;
        f.rgba = (attr(GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
        f.stereo = attr(GLX_STEREO) != 0;
        f.color_bits = attr(GLX_BUFFER_SIZE);
        f.depth_bits = attr(GLX_DEPTH_SIZE);
        f.stencil_bits = attr(GLX_STENCIL_SIZE);
        // The accumulation size is the sum of the four channel sizes.
        f.accum_bits = attr(GLX_ACCUM_RED_SIZE) + attr(GLX_ACCUM_GREEN_SIZE) + attr(GLX_ACCUM_BLUE_SIZE) +
                       attr(GLX_ACCUM_ALPHA_SIZE);
        // A format counts as generic when software rendering was requested or the config is marked
        // slow.
        f.generic = g_setup.software || attr(GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
        g_setup.formats.push_back(f);
    }
    if (configs) XFree(configs);
    XCloseDisplay(display);
}

// Without GLX (another video driver) offer the usual three.
void list_synthetic_formats() {
    // Adds two formats with 32-bit colour: one with 24-bit depth and 8 stencil bits, and one with
    // 16-bit depth and no stencil.
    for (int depth : {24, 16}) {
        PixelFormat f;
        f.draw_to_window = f.support_opengl = f.double_buffer = f.rgba = true;
        f.color_bits = 32;
        f.depth_bits = depth;
        f.stencil_bits = depth == 24 ? 8 : 0;
        f.generic = g_setup.software;
        g_setup.formats.push_back(f);
    }
}

// The list is built once. The flag is set before listing, so later calls reuse whatever resulted.
// The synthetic formats are used only when GLX yields none.
const std::vector<PixelFormat>& formats() {
    if (!g_setup.formats_listed) {
        g_setup.formats_listed = true;
        list_formats_from_glx();
        if (g_setup.formats.empty()) list_synthetic_formats();
    }
    return g_setup.formats;
}

bool make_window(Uint32 extra_flags) {
    // A GL context made for the old window is not carried over to the new one, so
    // gl_create_context must come after the last pixel_format_set.
    if (g_window) SDL_DestroyWindow(g_window);
    g_window =
        SDL_CreateWindow(g_setup.title_utf8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         g_setup.width, g_setup.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | extra_flags);
    return g_window != nullptr;
}

// Video is started by whoever asks first: the display-mode scan runs before the window exists.
bool g_video_ready = false;
bool ensure_video() {
    if (g_video_ready) return true;
    // The hints are set before the subsystem starts so that they take effect: the compositor is
    // not bypassed, and a click that focuses the window also reaches it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // On failure g_video_ready stays false, so the next call tries again.
    g_video_ready = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    return g_video_ready;
}

// Without a desktop SDL may fall back to an invisible off-screen driver: a window nobody can see
// is no window. An explicit SDL_VIDEODRIVER is the user's choice and is respected.
bool on_a_desktop() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // A missing driver name counts as no desktop.
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

} // namespace

void gl_request_software() {
    g_setup.software = true;
    // Mesa's libGL reads this variable, so it must be set before GL is loaded. The generic marks
    // only affect formats listed after this call, because the list is cached.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

bool window_create(const std::string& title, int width, int height) {
    if (!ensure_video() || !on_a_desktop()) return false;
    g_setup.title_utf8 = cp1251::to_utf8(title);
    g_setup.width = width;
    g_setup.height = height;
    // These defaults apply when no pixel format is chosen later. pixel_format_set overrides them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (!make_window(0)) return false;
    // Text input must be on for SDL to send SDL_TEXTINPUT, which becomes Char messages.
    SDL_StartTextInput();
    return true;
}

void window_destroy() {
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    if (g_video_ready) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Clearing the flag lets ensure_video start the video subsystem again later.
    g_video_ready = false;
}

bool window_is_unicode() {
    return true;
}

int pixel_format_count() {
    return static_cast<int>(formats().size());
}

bool pixel_format_describe(int number, PixelFormat& out) {
    const auto& list = formats();
    // Format numbers start at 1. Zero, negative numbers and numbers past the end of the list all
    // fail.
    if (number < 1 || number > static_cast<int>(list.size())) return false;
    out = list[static_cast<size_t>(number - 1)];
    return true;
}

int pixel_format_choose(int color_bits, int depth_bits) {
    // The closest usable format: enough colour and depth, the smallest excess first.
    const auto& list = formats();
    // 0 is returned when no format qualifies.
    int best = 0;
    int best_excess = 1 << 30;
    for (size_t i = 0; i < list.size(); ++i) {
        const PixelFormat& f = list[i];
        if (!f.draw_to_window || !f.double_buffer || !f.rgba || f.stereo) continue;
        // A request for more than 24 colour bits still accepts 24-bit formats. For example, asking
        // for 16-bit colour and 16-bit depth, a format with 32/24/8 stencil/0 accum scores 16*4 +
        // 8*2 + 8 = 88.
        if (f.color_bits < std::min(color_bits, 24) || f.depth_bits < depth_bits) continue;
        const int excess = std::abs(f.color_bits - color_bits) * 4 + (f.depth_bits - depth_bits) * 2 +
                           f.stencil_bits + f.accum_bits;
        // Because the comparison is strict, the first format with the lowest score wins a tie.
        if (excess < best_excess) best_excess = excess, best = static_cast<int>(i) + 1;
    }
    return best;
}

bool pixel_format_set(int number) {
    PixelFormat f;
    if (!pixel_format_describe(number, f)) return false;
    // Formats of 24 or more bits ask for 8/8/8 colour; smaller ones ask for 5/6/5. Alpha is
    // requested only for 32-bit formats.
    const int channel = f.color_bits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.color_bits >= 24 ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.color_bits >= 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth_bits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil_bits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Generic formats ask for a non-accelerated visual; the others leave the choice open.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, f.generic ? 0 : -1);
    // The visual is fixed when an X window is made, so the window is made again for the format.
    return make_window(0);
}

bool gl_create_context() {
    // Without a window no context is made, and the result is false.
    g_setup.context = g_window ? SDL_GL_CreateContext(g_window) : nullptr;
    return g_setup.context != nullptr;
}

bool gl_make_current() {
    return g_setup.context && SDL_GL_MakeCurrent(g_window, g_setup.context) == 0;
}

void gl_delete_context() {
    if (!g_setup.context) return;
    // The context is released from the thread before it is deleted.
    SDL_GL_MakeCurrent(g_window, nullptr);
    SDL_GL_DeleteContext(g_setup.context);
    g_setup.context = nullptr;
}

int gl_depth_bits() {
    int bits = 0;
    // Reports the depth size of the current context as SDL sees it.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits);
    return bits;
}

void* gl_proc_address(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

bool gl_has_swap_control() {
    // Any one of the three GLX swap-control extensions is enough.
    return SDL_GL_ExtensionSupported("GLX_EXT_swap_control") ||
           SDL_GL_ExtensionSupported("GLX_MESA_swap_control") ||
           SDL_GL_ExtensionSupported("GLX_SGI_swap_control");
}

void gl_set_swap_interval(int interval) {
    SDL_GL_SetSwapInterval(interval);
}

void gl_swap() {
    if (g_window) SDL_GL_SwapWindow(g_window);
}

void window_set_title(const std::string& title) {
    g_setup.title_utf8 = cp1251::to_utf8(title);
    if (g_window) SDL_SetWindowTitle(g_window, g_setup.title_utf8.c_str());
}

void window_adjust_rect(int client_w, int client_h, bool full_screen, int& outer_w, int& outer_h) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // In full screen, or without a window, the outer size equals the client size. If the border
    // query fails, the borders stay zero.
    if (!full_screen && g_window) SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right);
    outer_w = client_w + left + right;
    outer_h = client_h + top + bottom;
}

void window_set_style(bool full_screen) {
    if (g_window) SDL_SetWindowBordered(g_window, full_screen ? SDL_FALSE : SDL_TRUE);
}

void window_place(int x, int y, int outer_w, int outer_h, bool topmost) {
    if (!g_window) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // For example, an outer size of 816x639 with left and right borders of 8 and a top border of
    // 31 gives an 800x608 client area placed at (x+8, y+31). In full screen only the topmost state
    // changes.
    const bool full = (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right);
    if (!full) {
        SDL_SetWindowSize(g_window, outer_w - left - right, outer_h - top - bottom);
        SDL_SetWindowPosition(g_window, x + left, y + top);
    }
    SDL_SetWindowAlwaysOnTop(g_window, topmost ? SDL_TRUE : SDL_FALSE);
}

void window_show() {
    if (!g_window) return;
    SDL_ShowWindow(g_window);
    // The window is raised as well, so it takes focus when first shown.
    SDL_RaiseWindow(g_window);
}

bool window_client_size(int& w, int& h) {
    if (!g_window) return false;
    // Reports the size in drawable pixels, matching the Size events.
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    return true;
}

void window_minimise() {
    if (g_window) SDL_MinimizeWindow(g_window);
}

bool window_is_minimised() {
    return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED);
}

bool window_is_foreground() {
    return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_INPUT_FOCUS);
}

// The X window system does not say which program is in front; a capture tool is never recognised.
std::string foreground_window_class() {
    return {};
}
std::string foreground_process_path() {
    return {};
}

DisplayMode desktop_mode() {
    SDL_DisplayMode mode{};
    // If video cannot start or the query fails, the result is 0x0 at 32 bits.
    if (!ensure_video() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {0, 0, 32};
    return {mode.w, mode.h, bits_of(mode.format)};
}

bool work_area(int& x, int& y, int& w, int& h) {
    SDL_Rect r{};
    // A usable area that is empty or negative counts as a failure.
    if (!ensure_video() || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    x = r.x, y = r.y, w = r.w, h = r.h;
    return true;
}

std::vector<DisplayMode> display_modes(int max_count) {
    std::vector<DisplayMode> modes;
    const int n = ensure_video() ? SDL_GetNumDisplayModes(0) : 0;
    // Stops at max_count. Modes that fail to read are skipped, so fewer may come back.
    for (int i = 0; i < n && static_cast<int>(modes.size()) < max_count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h, bits_of(mode.format)});
    }
    return modes;
}

bool display_set_full_screen(int width, int height, int bits) {
    if (!g_window) return false;
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        // A bits value of 0 matches any depth. The first matching mode is set on the window before
        // switching to full screen, so SDL uses that mode.
        if (mode.w != width || mode.h != height || (bits != 0 && bits_of(mode.format) != bits)) continue;
        if (SDL_SetWindowDisplayMode(g_window, &mode) != 0) return false;
        return SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    // No mode matched the requested size and depth.
    return false;
}

void display_restore_desktop() {
    // The switch back happens only when the window is actually in full screen.
    if (g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(g_window, 0);
}

void cursor_show(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void cursor_warp(int x, int y) {
    if (g_window) SDL_WarpMouseInWindow(g_window, x, y);
}

void mouse_capture(bool on) {
    // While capture is on, SDL keeps reporting the mouse after it leaves the window.
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

} // namespace plat
