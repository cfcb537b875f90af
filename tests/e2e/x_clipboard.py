"""The X clipboard as another program sees it, through GLFW with ctypes.

python3 x_clipboard.py set TEXT: owns the clipboard with TEXT (UTF-8) and serves it until killed.
python3 x_clipboard.py get: prints the clipboard's text (UTF-8) and exits.
Both use the display in DISPLAY.
"""

import ctypes
import sys

GLFW_VISIBLE = 0x00020004
GLFW_CLIENT_API = 0x00022001
GLFW_NO_API = 0


def window():
    glfw = ctypes.cdll.LoadLibrary("libglfw.so.3")
    glfw.glfwCreateWindow.restype = ctypes.c_void_p
    glfw.glfwGetClipboardString.restype = ctypes.c_char_p
    glfw.glfwGetClipboardString.argtypes = [ctypes.c_void_p]
    glfw.glfwSetClipboardString.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    glfw.glfwWaitEventsTimeout.argtypes = [ctypes.c_double]
    if not glfw.glfwInit():
        raise RuntimeError("glfwInit failed")
    glfw.glfwWindowHint(GLFW_VISIBLE, 0)
    glfw.glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API)
    return glfw, glfw.glfwCreateWindow(64, 64, b"clipboard", None, None)


def main():
    glfw, handle = window()
    if sys.argv[1] == "set":
        glfw.glfwSetClipboardString(handle, sys.argv[2].encode("utf-8"))
        print("owned", flush=True)
        while True:
            glfw.glfwWaitEventsTimeout(0.05)
    text = glfw.glfwGetClipboardString(handle)
    sys.stdout.buffer.write(text or b"")


if __name__ == "__main__":
    main()
