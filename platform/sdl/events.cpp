// SDL events turned into Windows-shaped key, character, mouse and window messages.
#include "platform/platform.h"

#include "common/cp1251.h"
#include "platform/sdl/sdl_local.h"

#include <deque>
#include <mutex>

namespace plat {
namespace {

// Describes one physical key: its virtual-key code, its scan code and whether it is an extended
// key.
struct KeyInfo {
    int vk;
    int scan;
    bool extended;
};

// Physical key → the virtual-key code a US layout gives, the set-1 scan code and the extended flag.
KeyInfo key_info(SDL_Scancode sc, bool num_lock) {
    // For letters, the virtual key is the uppercase ASCII letter at the same alphabet position,
    // and the scan code comes from kScan at that index.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static constexpr unsigned char kScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return {'A' + (sc - SDL_SCANCODE_A), kScan[sc - SDL_SCANCODE_A], false};
    }
    // SDL orders the digit keys 1 to 9 and then 0. So i == 9 is the 0 key, giving vk '0' and scan
    // 0x0B, while the 1 key gives vk '1' and scan 0x02.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        const int i = sc - SDL_SCANCODE_1; // 1..9, 0
        return {i == 9 ? '0' : '1' + i, 0x02 + i, false};
    }
    // For example, F1 gives vk 0x70 and scan 0x3B, and F11 (i = 10) gives vk 0x7A and scan 0x57
    // because F11 and F12 jump to a separate scan range.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        const int i = sc - SDL_SCANCODE_F1;
        return {0x70 + i, i < 10 ? 0x3B + i : 0x57 + (i - 10), false};
    }
    // Keypad digits: the number codes with Num Lock on, the cursor-block codes (not extended) off.
    struct Pad {
        SDL_Scancode sc;
        int scan, on_vk, off_vk;
    };
    static constexpr Pad kPad[] = {
        {SDL_SCANCODE_KP_0, 0x52, 0x60, 0x2D},      {SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x23},
        {SDL_SCANCODE_KP_2, 0x50, 0x62, 0x28},      {SDL_SCANCODE_KP_3, 0x51, 0x63, 0x22},
        {SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x25},      {SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x0C},
        {SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x27},      {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x24},
        {SDL_SCANCODE_KP_8, 0x48, 0x68, 0x26},      {SDL_SCANCODE_KP_9, 0x49, 0x69, 0x21},
        {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, 0x2E},
    };
    // The same keypad key yields a different virtual key depending on the Num Lock state passed in
    // by the caller. The scan code does not change.
    for (const Pad& p : kPad)
        if (p.sc == sc) return {num_lock ? p.on_vk : p.off_vk, p.scan, false};
    struct Other {
        SDL_Scancode sc;
        int vk, scan;
        bool extended;
    };
    static constexpr Other kOther[] = {
        {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
        {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
        {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false},
        {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
        {SDL_SCANCODE_TAB, 0x09, 0x0F, false},
        {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
        {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false},
        {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
        {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},
        {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
        {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},
        {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
        {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},
        {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
        {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},
        {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
        {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},
        {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false},
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
        {SDL_SCANCODE_LALT, 0x12, 0x38, false},
        {SDL_SCANCODE_SPACE, 0x20, 0x39, false},
        {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true},
        {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
        {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
        {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
        {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
        {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
        {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},
        {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true},
        {SDL_SCANCODE_RALT, 0x12, 0x38, true},
        {SDL_SCANCODE_PAUSE, 0x13, 0x45, false},
        {SDL_SCANCODE_HOME, 0x24, 0x47, true},
        {SDL_SCANCODE_UP, 0x26, 0x48, true},
        {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},
        {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
        {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
        {SDL_SCANCODE_END, 0x23, 0x4F, true},
        {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
        {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
        {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},
        {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
        {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},
        {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
        {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true},
    };
    // A linear search. Some keys share a scan code and differ only in the extended flag; for
    // example, Enter and keypad Enter both use 0x1C.
    for (const Other& o : kOther)
        if (o.sc == sc) return {o.vk, o.scan, o.extended};
    // Keys in no table get vk 0, and translate then drops them.
    return {0, 0, false};
}

// The character message Windows sends for a control key (Backspace, Tab, Enter, Esc, Ctrl+letter).
int control_char(const SDL_Keysym& key) {
    // These keys produce their control character whatever modifiers are held.
    switch (key.scancode) {
        case SDL_SCANCODE_BACKSPACE:
            return 8;
        case SDL_SCANCODE_TAB:
            return 9;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        case SDL_SCANCODE_ESCAPE:
            return 27;
        default:
            break;
    }
    // Ctrl held together with Alt produces no control character.
    const bool ctrl = (key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT);
    // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
    if (ctrl && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 1 + (key.scancode - SDL_SCANCODE_A);
    return 0;
}

// The mutex guards only g_posted, which post_event fills. g_pending is touched only by translate
// and poll_event.
std::mutex g_posted_mutex;
std::deque<Event> g_posted;
std::deque<Event> g_pending; // several messages made from one SDL event

Event make(EventType type) {
    Event e;
    e.type = type;
    return e;
}

// Appends zero or more messages to g_pending for one SDL event. Event types not handled here add
// nothing.
void translate(const SDL_Event& in) {
    switch (in.type) {
        case SDL_QUIT:
            g_pending.push_back(make(EventType::Quit));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The Num Lock state is read from SDL's current modifier state, not from the event.
            const KeyInfo info = key_info(in.key.keysym.scancode, (SDL_GetModState() & KMOD_NUM) != 0);
            // A key with no mapping produces neither a key message nor a character.
            if (info.vk == 0) break;
            Event e = make(in.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp);
            e.vk = info.vk;
            // A layout that moves Latin letters elsewhere still names them by the letter.
            const SDL_Keycode layout = in.key.keysym.sym;
            // If the layout puts 'q' on the physical A key, vk becomes 'Q', while the scan code
            // stays that of the physical key.
            if (layout >= 'a' && layout <= 'z' && e.vk >= 'A' && e.vk <= 'Z')
                e.vk = static_cast<int>(layout - 32);
            e.scan = info.scan;
            e.extended = info.extended;
            e.repeat = in.key.repeat != 0;
            // The message is marked as a system key when any Alt is held. It is also marked for
            // the Alt keys themselves (vk 0x12 in the table), since their own press may not yet
            // show in KMOD_ALT.
            e.system = (in.key.keysym.mod & KMOD_ALT) != 0 || info.vk == 0x12;
            g_pending.push_back(e);
            // The control character is queued only on key down, including repeats, right after its
            // KeyDown, so the two messages arrive in that order.
            if (in.type == SDL_KEYDOWN) {
                if (const int ch = control_char(in.key.keysym)) {
                    Event c = make(EventType::Char);
                    c.ch = ch;
                    g_pending.push_back(c);
                }
            }
            break;
        }
        case SDL_TEXTINPUT: {
            const std::string_view text(in.text.text);
            // Each UTF-8 code point becomes one Char message. A code point with no CP1251 byte (a
            // negative result) becomes '?'. The loop ends only because next_utf8 moves pos
            // forward.
            for (size_t pos = 0; pos < text.size();) {
                const int b = cp1251::from_unicode(cp1251::next_utf8(text, pos));
                Event c = make(EventType::Char);
                c.ch = b < 0 ? '?' : b;
                g_pending.push_back(c);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            Event e = make(EventType::MouseMove);
            e.x = in.motion.x, e.y = in.motion.y;
            g_pending.push_back(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Event e = make(in.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp);
            e.x = in.button.x, e.y = in.button.y;
            // Any button other than left, right and middle leaves the switch without queuing an
            // event.
            if (in.button.button == SDL_BUTTON_LEFT)
                e.button = MouseButton::Left;
            else if (in.button.button == SDL_BUTTON_RIGHT)
                e.button = MouseButton::Right;
            else if (in.button.button == SDL_BUTTON_MIDDLE)
                e.button = MouseButton::Middle;
            else
                break;
            g_pending.push_back(e);
            break;
        }
        case SDL_MOUSEWHEEL: {
            Event e = make(EventType::Wheel);
            // One wheel step is worth 120 units, and a flipped wheel is negated. For example, y =
            // -2 with normal direction gives -240. A zero result, as from horizontal-only
            // scrolling, is not queued.
            const int steps = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y;
            e.wheel = steps * 120;
            if (e.wheel != 0) g_pending.push_back(e);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (in.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    Event e = make(EventType::Size);
                    // The drawable size is in pixels and can differ from the window size in screen
                    // coordinates.
                    SDL_GL_GetDrawableSize(sdl::g_window, &e.width, &e.height);
                    g_pending.push_back(e);
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    g_pending.push_back(make(EventType::Close));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    Event e = make(EventType::Activate);
                    e.active = in.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    g_pending.push_back(e);
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

} // namespace

// Messages from one SDL event are drained before the next SDL event is read, so they stay together
// and in order. SDL is polled only while a window exists. Posted events are returned only once SDL
// has nothing left, and the function returns false when all three sources are empty.
bool poll_event(Event& out) {
    for (;;) {
        if (!g_pending.empty()) {
            out = g_pending.front();
            g_pending.pop_front();
            return true;
        }
        SDL_Event in;
        if (sdl::g_window && SDL_PollEvent(&in)) {
            translate(in);
            // translate may queue nothing, so the loop checks g_pending again before reading more.
            continue;
        }
        std::lock_guard lock(g_posted_mutex);
        if (g_posted.empty()) return false;
        out = g_posted.front();
        g_posted.pop_front();
        return true;
    }
}

void post_event(const Event& event) {
    // post_event only appends under the lock, so it can run on a thread other than the one calling
    // poll_event.
    std::lock_guard lock(g_posted_mutex);
    g_posted.push_back(event);
}

} // namespace plat
