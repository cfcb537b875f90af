"""What a window manager sends a top-level window, with libX11 through ctypes.

close_window(display) sends every top-level window on the display that takes part in the
WM_DELETE_WINDOW protocol the message Alt+F4, a task bar's Close and the end of a desktop session
send; it returns how many windows it was sent to.
"""

import ctypes

_x11 = ctypes.cdll.LoadLibrary("libX11.so.6")

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0
CURRENT_TIME = 0


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", _Display), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_x11.XOpenDisplay.restype = _Display
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [_Display]
_x11.XInternAtom.restype = _Atom
_x11.XInternAtom.argtypes = [_Display, ctypes.c_char_p, ctypes.c_int]
_x11.XQueryTree.argtypes = [_Display, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window),
                            ctypes.POINTER(ctypes.POINTER(_Window)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XGetWMProtocols.argtypes = [_Display, _Window, ctypes.POINTER(ctypes.POINTER(_Atom)),
                                 ctypes.POINTER(ctypes.c_int)]
_x11.XSendEvent.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_long,
                            ctypes.POINTER(_Event)]
_x11.XFlush.argtypes = [_Display]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [_Display]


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
