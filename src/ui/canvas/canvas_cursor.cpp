/*
 * Sets the window's mouse cursor through GLFW to the shape the canvas asks for, and keeps ImGui's
 * back end from overriding it meanwhile. Shapes with a standard GLFW cursor use that one; the
 * others are painted into a small RGBA picture. Each cursor is made at its first use and kept in
 * one static array until forget_canvas_cursors destroys it, which has to happen before GLFW is
 * terminated. The shape asked for is stored apart from the cursors, so it can be read back even
 * when no window took it.
 */
#include "ui/canvas/canvas_cursor.hpp"

#include <imgui.h>

#include <GLFW/glfw3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace folionix::ui::canvas {

namespace {

constexpr int cursor_side = 24;
// Size of the cursor cache, which is indexed by the enumerator's value: a shape with a value of 12
// or more gets no cursor until this grows.
constexpr std::size_t shape_count = 12;

// A small picture of a cursor: black outline, white inside, drawn from distance rules so that
// no image data has to be shipped.
struct CursorPicture {
    // Four bytes per pixel, starting fully transparent; line() takes an alpha of 0 to mean "not
    // painted yet".
    std::vector<unsigned char> rgba = std::vector<unsigned char>(cursor_side * cursor_side * 4, 0);
    void put(int x, int y, bool black) {
        // Pixels outside the picture are dropped, so callers may draw over its edge.
        if (x < 0 || y < 0 || x >= cursor_side || y >= cursor_side) return;
        unsigned char* p = &rgba[(y * cursor_side + x) * 4];
        const unsigned char v = black ? 0 : 255;
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
    }
    // A line of `width` points with a one-point black rim.
    void line(float x0, float y0, float x1, float y1, float width) {
        // Each pixel is judged by its distance to the nearest point of the segment. Clamping t to
        // 0..1 gives round ends, and a segment of no length becomes a dot. White overwrites
        // whatever is there but black only fills untouched pixels, so strokes that cross or touch
        // merge without a rim between them. With width 2, a distance up to 1 is white and up to 2
        // black.
        for (int y = 0; y < cursor_side; ++y) {
            for (int x = 0; x < cursor_side; ++x) {
                const float dx = x1 - x0, dy = y1 - y0;
                const float len2 = dx * dx + dy * dy;
                float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                t = std::fmax(0.0f, std::fmin(1.0f, t));
                const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                if (d <= width / 2) put(x, y, false);
                else if (d <= width / 2 + 1 && rgba[(y * cursor_side + x) * 4 + 3] == 0) put(x, y, true);
            }
        }
    }
    // Unlike line(), the rim here overwrites earlier paint, so a disc goes first and strokes are
    // laid over it, as in hand(). The rim lies inside the radius: r = 7 is white up to 6 and black
    // from there to 7.
    void disc(float cx, float cy, float r) {
        for (int y = 0; y < cursor_side; ++y) {
            for (int x = 0; x < cursor_side; ++x) {
                const float d = std::hypot(x - cx, y - cy);
                if (d <= r - 1) put(x, y, false);
                else if (d <= r) put(x, y, true);
            }
        }
    }
};

// Arrows from the centre along the given directions.
CursorPicture arrows(std::initializer_list<std::pair<float, float>> directions) {
    // Directions are expected at unit length, since they scale the 10-pixel half shaft. Both ends
    // get a head, so the opposite direction need not be listed: {1, 0} runs from x = 2 to x = 22.
    CursorPicture pic;
    const float c = cursor_side / 2.0f;
    for (const auto& [dx, dy] : directions) {
        const float ex = c + dx * 10, ey = c + dy * 10;
        pic.line(c - dx * 10, c - dy * 10, ex, ey, 2);
        // Heads at both ends.
        for (const float s : {1.0f, -1.0f}) {
            const float hx = c + s * dx * 10, hy = c + s * dy * 10;
            // The two barbs run back from the tip at 45 degrees to either side. For {1, 0} and s =
            // 1 the tip (22, 12) gets barbs to (18, 8) and (18, 16).
            pic.line(hx, hy, hx - s * (dx * 4 - dy * 4), hy - s * (dy * 4 + dx * 4), 2);
            pic.line(hx, hy, hx - s * (dx * 4 + dy * 4), hy - s * (dy * 4 - dx * 4), 2);
        }
    }
    return pic;
}

CursorPicture hand(bool closed) {
    CursorPicture pic;
    pic.disc(12, 15, 7);
    if (!closed) {
        for (const float x : {7.0f, 10.5f, 14.0f, 17.5f}) pic.line(x, 5, x, 13, 3);
    } else {
        // The palm's top edge is at y = 8, so these shorter strokes barely rise above it, while
        // the open hand's start at y = 5.
        for (const float x : {8.0f, 11.0f, 14.0f, 17.0f}) pic.line(x, 9, x, 12, 3);
    }
    return pic;
}

CursorPicture not_allowed() {
    CursorPicture pic;
    pic.disc(12, 12, 10);
    pic.line(7, 7, 17, 17, 3);
    return pic;
}

GLFWcursor* make(const CursorPicture& pic) {
    // GLFW takes a non-const pointer but copies the pixels before returning, so a temporary
    // picture is enough. The hot spot is the centre, (12, 12).
    GLFWimage image{cursor_side, cursor_side, const_cast<unsigned char*>(pic.rgba.data())};
    return glfwCreateCursor(&image, cursor_side / 2, cursor_side / 2);
}

// The cursors made so far. They belong to the windowing library's session: a program that
// ends it and starts another (a run of window benchmarks) must make them again.
std::array<GLFWcursor*, shape_count>& made_cursors() {
    static std::array<GLFWcursor*, shape_count> made{};
    return made;
}

GLFWcursor* cursor_for(PointerShape shape) {
    std::array<GLFWcursor*, shape_count>& made = made_cursors();
    const auto index = static_cast<std::size_t>(shape);
    if (index >= shape_count) return nullptr;
    // Null marks a cursor not made yet. A failed creation stores null as well, so it is tried
    // again at the next request.
    if (made[index] != nullptr) return made[index];
    GLFWcursor* c = nullptr;
    switch (shape) {
    case PointerShape::Default: c = glfwCreateStandardCursor(GLFW_ARROW_CURSOR); break;
    case PointerShape::Text: c = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR); break;
    case PointerShape::Crosshair: c = glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR); break;
    case PointerShape::PointingHand: c = glfwCreateStandardCursor(GLFW_HAND_CURSOR); break;
    case PointerShape::ResizeHorizontal: c = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR); break;
    case PointerShape::ResizeVertical: c = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR); break;
    case PointerShape::Move: c = make(arrows({{1, 0}, {0, 1}})); break;
    case PointerShape::Grab: c = make(hand(false)); break;
    case PointerShape::Grabbing: c = make(hand(true)); break;
    case PointerShape::NotAllowed: c = make(not_allowed()); break;
    // Picture y grows downwards, so equal signs run from upper left to lower right; 0.7071 keeps
    // the diagonal at unit length.
    case PointerShape::ResizeNwse: c = make(arrows({{0.7071f, 0.7071f}})); break;
    case PointerShape::ResizeNesw: c = make(arrows({{0.7071f, -0.7071f}})); break;
    }
    made[index] = c;
    return c;
}

}  // namespace

std::string_view cursor_name(PointerShape shape) {
    switch (shape) {
    case PointerShape::Default: return "default";
    case PointerShape::Text: return "text";
    case PointerShape::Crosshair: return "crosshair";
    case PointerShape::PointingHand: return "pointing-hand";
    case PointerShape::Move: return "move";
    case PointerShape::Grab: return "grab";
    case PointerShape::Grabbing: return "grabbing";
    case PointerShape::NotAllowed: return "not-allowed";
    case PointerShape::ResizeHorizontal: return "resize-horizontal";
    case PointerShape::ResizeNwse: return "resize-nwse";
    case PointerShape::ResizeNesw: return "resize-nesw";
    case PointerShape::ResizeVertical: return "resize-vertical";
    }
    return "default";
}

void forget_canvas_cursors() {
    // Taken by reference so that each slot is really cleared; a later request then makes a new
    // cursor instead of using a destroyed one.
    for (GLFWcursor*& cursor : made_cursors()) {
        if (cursor != nullptr) glfwDestroyCursor(cursor);
        cursor = nullptr;
    }
}

namespace {
std::optional<PointerShape>& asked_shape() {
    static std::optional<PointerShape> shape;
    return shape;
}
}  // namespace

std::optional<PointerShape> asked_canvas_cursor() {
    return asked_shape();
}

void apply_canvas_cursor(std::optional<PointerShape> shape) {
    // ImGui::GetIO needs a context. Without one the shape asked for earlier also stays recorded.
    if (ImGui::GetCurrentContext() == nullptr) return;
    asked_shape() = shape;
    ImGuiIO& io = ImGui::GetIO();
    GLFWwindow* window = glfwGetCurrentContext();
    if (!shape || window == nullptr) {
        // The toolkit's back end takes the cursor over again from its next frame.
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
        return;
    }
    // The back end would reset the shape at the start of every frame; while the canvas owns the
    // cursor it is told to leave it alone.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // A cursor that could not be made leaves the window's present one; passing null to GLFW would
    // switch to the default arrow.
    if (GLFWcursor* cursor = cursor_for(*shape)) glfwSetCursor(window, cursor);
}

}  // namespace folionix::ui::canvas
