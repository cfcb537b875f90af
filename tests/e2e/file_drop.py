"""Drops files on the program's window the way a file manager does, through the X drag-and-drop
protocol (XDND, version 5), with libX11 through ctypes: the window sees a real drop, pointer
position and file list included.

drop_files(display, paths, x, y) moves the pointer to (x, y) in window points, offers the files
as text/uri-list and drops them there; it returns once the window says it has finished, or
raises RuntimeError when the window does not answer in time.
"""

import ctypes
import time
import urllib.parse

_x11 = ctypes.cdll.LoadLibrary("libX11.so.6")

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

CLIENT_MESSAGE = 33
SELECTION_REQUEST = 30
SELECTION_NOTIFY = 31
PROP_MODE_REPLACE = 0


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", _Display), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", _Display), ("owner", _Window), ("requestor", _Window),
                ("selection", _Atom), ("target", _Atom), ("property", _Atom),
                ("time", ctypes.c_ulong)]


class _Selection(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", _Display), ("requestor", _Window), ("selection", _Atom),
                ("target", _Atom), ("property", _Atom), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage),
                ("request", _SelectionRequest), ("selection", _Selection),
                ("pad", ctypes.c_long * 24)]


_x11.XOpenDisplay.restype = _Display
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [_Display]
_x11.XInternAtom.restype = _Atom
_x11.XInternAtom.argtypes = [_Display, ctypes.c_char_p, ctypes.c_int]
_x11.XCreateSimpleWindow.restype = _Window
_x11.XCreateSimpleWindow.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x11.XQueryTree.argtypes = [_Display, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window),
                            ctypes.POINTER(ctypes.POINTER(_Window)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XGetWindowProperty.argtypes = [
    _Display, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x11.XTranslateCoordinates.argtypes = [_Display, _Window, _Window, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(_Window)]
_x11.XWarpPointer.argtypes = [_Display, _Window, _Window, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
_x11.XSetSelectionOwner.argtypes = [_Display, _Atom, _Window, ctypes.c_ulong]
_x11.XSendEvent.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_long,
                            ctypes.POINTER(_Event)]
_x11.XChangeProperty.argtypes = [_Display, _Window, _Atom, _Atom, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_char_p, ctypes.c_int]
_x11.XPending.argtypes = [_Display]
_x11.XNextEvent.argtypes = [_Display, ctypes.POINTER(_Event)]
_x11.XFlush.argtypes = [_Display]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XDestroyWindow.argtypes = [_Display, _Window]
_x11.XCloseDisplay.argtypes = [_Display]


def _has_property(dpy, window, atom):
    kind, fmt, count, rest = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    _x11.XGetWindowProperty(dpy, window, atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                            ctypes.byref(count), ctypes.byref(rest), ctypes.byref(data))
    if data:
        _x11.XFree(data)
    return kind.value != 0


def _drop_target(dpy, root, aware):
    """The top-level window that takes drops: with no window manager, a child of the root."""
    parent, root_back = _Window(), _Window()
    children, count = ctypes.POINTER(_Window)(), ctypes.c_uint()
    _x11.XQueryTree(dpy, root, ctypes.byref(root_back), ctypes.byref(parent),
                    ctypes.byref(children), ctypes.byref(count))
    found = [children[i] for i in range(count.value) if _has_property(dpy, children[i], aware)]
    if children:
        _x11.XFree(children)
    if not found:
        raise RuntimeError("no window on the display takes drops")
    return found[-1]


def _send(dpy, target, message_type, values):
    event = _Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = target
    event.client.message_type = message_type
    event.client.format = 32
    for i, v in enumerate(values):
        event.client.l[i] = v
    _x11.XSendEvent(dpy, target, 0, 0, ctypes.byref(event))
    _x11.XFlush(dpy)


def _wait_for(dpy, want, answer_request, timeout):
    """Handles events until a client message of type `want` arrives; serves selection requests
    meanwhile."""
    deadline = time.monotonic() + timeout
    event = _Event()
    while time.monotonic() < deadline:
        if not _x11.XPending(dpy):
            time.sleep(0.01)
            continue
        _x11.XNextEvent(dpy, ctypes.byref(event))
        if event.type == SELECTION_REQUEST:
            answer_request(event.request)
        elif event.type == CLIENT_MESSAGE and event.client.message_type == want:
            return [event.client.l[i] for i in range(5)]
    raise RuntimeError("the window did not answer the drop in time")


def drop_files(display, paths, x, y, timeout=10):
    dpy = _x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        atom = lambda name: _x11.XInternAtom(dpy, name.encode(), 0)  # noqa: E731
        root = _x11.XDefaultRootWindow(dpy)
        target = _drop_target(dpy, root, atom("XdndAware"))
        source = _x11.XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0)
        uri_list = atom("text/uri-list")
        selection = atom("XdndSelection")
        copy = atom("XdndActionCopy")
        body = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()

        def answer(request):
            if request.target == uri_list:
                _x11.XChangeProperty(dpy, request.requestor, request.property, uri_list, 8,
                                     PROP_MODE_REPLACE, body, len(body))
            reply = _Event()
            reply.selection.type = SELECTION_NOTIFY
            reply.selection.requestor = request.requestor
            reply.selection.selection = request.selection
            reply.selection.target = request.target
            reply.selection.property = request.property if request.target == uri_list else 0
            reply.selection.time = request.time
            _x11.XSendEvent(dpy, request.requestor, 0, 0, ctypes.byref(reply))
            _x11.XFlush(dpy)

        # The pointer stands where the files are let go, as with a real drag.
        _x11.XWarpPointer(dpy, 0, target, 0, 0, 0, 0, int(x), int(y))
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _x11.XTranslateCoordinates(dpy, target, root, int(x), int(y), ctypes.byref(rx),
                                   ctypes.byref(ry), ctypes.byref(child))
        _x11.XSetSelectionOwner(dpy, selection, source, 0)
        _send(dpy, target, atom("XdndEnter"), [source, 5 << 24, uri_list, 0, 0])
        _send(dpy, target, atom("XdndPosition"),
              [source, 0, (rx.value << 16) | ry.value, 0, copy])
        status = _wait_for(dpy, atom("XdndStatus"), answer, timeout)
        if not status[1] & 1:
            _send(dpy, target, atom("XdndLeave"), [source, 0, 0, 0, 0])
            raise RuntimeError("the window refused the files")
        _send(dpy, target, atom("XdndDrop"), [source, 0, 0, 0, 0])
        _wait_for(dpy, atom("XdndFinished"), answer, timeout)
        _x11.XDestroyWindow(dpy, source)
    finally:
        _x11.XCloseDisplay(dpy)
