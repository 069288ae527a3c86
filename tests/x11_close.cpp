// Asks an X window to close, as its title bar's close button does: a WM_DELETE_WINDOW message.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

// The single argument is the window id; strtoul with base 0 accepts decimal, 0x hex or octal. The
// program returns 2 on wrong usage and 1 if the display cannot be opened or the send fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dg_xclose WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // l[0] holds the WM_DELETE_WINDOW atom and l[1] the time, the layout of a WM_PROTOCOLS
    // message.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // The event is flushed out before the display is closed.
    XFlush(display);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
