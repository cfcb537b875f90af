#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "render/page_text.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Tools that drag a rectangle on one page: crop, the signature box, marquee zoom, snapshot and
// area marks of the Highlight and redaction tools. One mechanism, different sizes and results.
namespace folionix::ui::canvas {

enum class RectangleTool : std::uint8_t {
    Crop,
    Signature,
    MarqueeZoom,
    Snapshot,
    Highlight,
    Redact
};

// The tool's drag in progress: its page and where it started on the screen.
struct RectangleDrag {
    std::uint64_t page = 0;
    ScreenPoint start;
    bool operator==(const RectangleDrag&) const = default;
};

struct MarqueeRequest {
    std::uint64_t page = 0;
    ScreenRect screen;
    ScreenRect page_units;  // the unrotated page, top-left origin
    bool operator==(const MarqueeRequest&) const = default;
};
struct SignatureRectRequest {
    std::uint64_t page = 0;
    engine::Rect rect;  // PDF units
    bool operator==(const SignatureRectRequest&) const = default;
};
struct AreaMarkRequest {
    std::uint64_t page = 0;
    std::vector<engine::Quad> quads;  // upper-left, upper-right, lower-left, lower-right
    bool operator==(const AreaMarkRequest&) const = default;
};
// The crop tool's double click: make the page current and open the crop request.
struct CropDialogRequest {
    std::uint64_t page = 0;
    bool operator==(const CropDialogRequest&) const = default;
};

using RectangleResult = std::variant<std::monostate, engine::EditOp, MarqueeRequest,
                                     SignatureRectRequest, AreaMarkRequest, CropDialogRequest>;

struct RectanglePage {
    std::uint64_t index = 0;
    const DrawnPage& drawn;
    const render::PageText* text = nullptr;  // area marks leave presses on text to selection
    bool allowed = true;  // crop: may crop; highlight: may comment; redact: may edit content
};

struct RectangleFrame {
    RectangleResult result;
    std::optional<PointerShape> cursor;
    std::optional<ScreenRect> band;  // the rubber band to draw, clamped to the page
};

// Smallest rectangle (both sides, screen points) that produces a result.
float rectangle_minimum(RectangleTool tool);

RectangleFrame rectangle_tool_on_page(RectangleTool tool, std::optional<RectangleDrag>& drag,
                                      const RectanglePage& page, const CanvasInput& in);

}  // namespace folionix::ui::canvas
