"""What a window manager sends a top-level window, with libX11 through ctypes.

close_window(display) sends every top-level window on the display that takes part in the
WM_DELETE_WINDOW protocol the message Alt+F4, a task bar's Close and the end of a desktop session
send; it returns how many windows it was sent to.
"""

import ctypes

# The library with its types and the calls both senders use is set up once, by the drop's sender.
from file_drop import CLIENT_MESSAGE, _Atom, _Display, _Event, _Window, _x11  # noqa: E402

NO_EVENT_MASK = 0
CURRENT_TIME = 0

_x11.XGetWMProtocols.argtypes = [_Display, _Window, ctypes.POINTER(ctypes.POINTER(_Atom)),
                                 ctypes.POINTER(ctypes.c_int)]


def _takes_delete(dpy, window, delete):
    protocols, count = ctypes.POINTER(_Atom)(), ctypes.c_int()
    if not _x11.XGetWMProtocols(dpy, window, ctypes.byref(protocols), ctypes.byref(count)):
        return False
    found = any(protocols[i] == delete for i in range(count.value))
    _x11.XFree(protocols)
    return found


def close_window(display):
    dpy = _x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        protocols = _x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        delete = _x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        root = _x11.XDefaultRootWindow(dpy)
        parent, root_back = _Window(), _Window()
        children, count = ctypes.POINTER(_Window)(), ctypes.c_uint()
        _x11.XQueryTree(dpy, root, ctypes.byref(root_back), ctypes.byref(parent),
                        ctypes.byref(children), ctypes.byref(count))
        # With no window manager the top-level windows are the root's children.
        targets = [children[i] for i in range(count.value)
                   if _takes_delete(dpy, children[i], delete)]
        if children:
            _x11.XFree(children)
        for target in targets:
            event = _Event()
            event.client.type = CLIENT_MESSAGE
            event.client.window = target
            event.client.message_type = protocols
            event.client.format = 32
            event.client.l[0] = delete
            event.client.l[1] = CURRENT_TIME
            _x11.XSendEvent(dpy, target, 0, NO_EVENT_MASK, ctypes.byref(event))
        _x11.XFlush(dpy)
        return len(targets)
    finally:
        _x11.XCloseDisplay(dpy)
