// Asks a window to close as a window manager does for its close box or Alt+F4: a
// WM_DELETE_WINDOW message. The end-to-end tests run without a window manager, and xdotool can
// only destroy a window or kill its client.
// Call: Schliessanforderung <window id>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Fensternummer>\n", argv[0]);
        return 2;
    }
    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) {
        std::fprintf(stderr, "keine Verbindung zum X-Server\n");
        return 1;
    }
    const Window fenster = std::strtoul(argv[1], nullptr, 0);
    XEvent nachricht{};
    nachricht.xclient.type = ClientMessage;
    nachricht.xclient.window = fenster;
    nachricht.xclient.message_type = XInternAtom(anzeige, "WM_PROTOCOLS", False);
    nachricht.xclient.format = 32;
    nachricht.xclient.data.l[0] =
        static_cast<long>(XInternAtom(anzeige, "WM_DELETE_WINDOW", False));
    nachricht.xclient.data.l[1] = CurrentTime;
    const Status gesendet = XSendEvent(anzeige, fenster, False, NoEventMask, &nachricht);
    XSync(anzeige, False);
    XCloseDisplay(anzeige);
    return gesendet != 0 ? 0 : 1;
}
