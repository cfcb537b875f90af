#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/document/signature_fields.hpp"
#include "forms/field.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/page_coordinates.hpp"

// The coloured frame and status icon over each signed signature field of a page, and the hover
// text of the icon: a glance at the page tells whether its signatures hold.
namespace folionix::ui::canvas {

// How far a signature's validation got: 0 valid, 1 unknown, 2 invalid.
enum class SignatureStatus : std::uint8_t { Valid = 0, Unknown = 1, Invalid = 2 };

// A signed signature whose widget lies on a page.
struct PlacedSignature {
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // page units, x0 <= x1, y0 <= y1
    SignatureStatus status = SignatureStatus::Unknown;
    bool operator==(const PlacedSignature&) const = default;
};

struct BadgeLook {
    Rgba colour;
    std::string_view icon;
    std::string_view hover;  // catalogue key
};

BadgeLook badge_look(SignatureStatus status);

// The signed fields' widgets on pages with a usable rectangle (wider and higher than 0.5, finite
// and within single precision), in field order. Without a validation service every signed
// field reads as unknown.
std::vector<PlacedSignature> placed_signatures(const folionix::forms::FieldList& fields,
                                               std::span<const engine::SignatureRecord> records);

// Where a badge is drawn for a widget seen at `frame` on the screen: the icon square is centred
// on the frame, side clamp(0.8 × shorter side, 24, 192); a frame under 4 × 4 gets none.
std::optional<ScreenRect> badge_icon_square(const ScreenRect& frame);

// The badges of one page. `paint` is null when nothing is painted; the result is the hover text
// (catalogue key) of the last badge whose icon square holds the pointer.
struct BadgePainter {
    virtual ~BadgePainter() = default;
    virtual void frame(const ScreenRect& r, Rgba colour) = 0;
    virtual void icon(const ScreenRect& square, std::string_view name, Rgba tint) = 0;
};
std::optional<std::string_view> signature_badges(std::span<const PlacedSignature> signatures,
                                                 const DrawnPage& drawn,
                                                 std::optional<ScreenPoint> hover,
                                                 BadgePainter* paint);

}  // namespace folionix::ui::canvas
