/*
 * Finds the widgets of signed signature fields and draws a status frame and icon over those on a
 * given page. placed_signatures matches records to form fields by name and gives the list that
 * signature_badges then walks for each page. Painting and hover testing share one pass and the
 * same icon square, so hover text can be asked for without a painter.
 */
#include "ui/canvas/tools/signature_badges.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ui/canvas/name_lookups.hpp"

namespace folionix::ui::canvas {

namespace {

// Rectangles are cast to float later, and casting a double beyond float's range is undefined. NaN
// and infinity fail here too.
bool fits_float(double v) {
    return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

// The differences are signed, so a rectangle with swapped corners is refused as well as a thin
// one.
bool usable_rect(const std::array<double, 4>& r) {
    if (!std::ranges::all_of(r, fits_float)) return false;
    return r[2] - r[0] > 0.5 && r[3] - r[1] > 0.5;
}

}  // namespace

// Unknown leaves the switch, so a value outside the enum also gets the warning look.
BadgeLook badge_look(SignatureStatus status) {
    switch (status) {
    case SignatureStatus::Valid: return {{45, 157, 120, 255}, "circle-check", "Signature is valid"};
    case SignatureStatus::Invalid: return {{215, 55, 63, 255}, "circle-x", "Signature is invalid"};
    case SignatureStatus::Unknown: break;
    }
    return {{230, 134, 25, 255}, "triangle-alert", "Signature validity is unknown"};
}

std::vector<PlacedSignature> placed_signatures(const folionix::forms::FieldList& fields,
                                               std::span<const engine::SignatureRecord> records) {
    std::vector<std::string> signed_names;
    for (const engine::SignatureRecord& record : records) {
        if (record.is_signed) signed_names.push_back(record.full_name);
    }
    // Field order, each field once, whatever the order and repeats of the records.
    std::vector<std::size_t> signed_fields =
        positions_of(signed_names, fields.fields,
                     [](const folionix::forms::Field& f) -> const std::string& { return f.name; });
    // std::ranges::unique removes neighbouring repeats only, so the sort must come first:
    // positions 4, 1, 4 become 1, 4, 4 and then 1, 4.
    std::ranges::sort(signed_fields);
    const auto repeats = std::ranges::unique(signed_fields);
    signed_fields.erase(repeats.begin(), repeats.end());
    std::vector<PlacedSignature> placed;
    for (const std::size_t position : signed_fields) {
        const folionix::forms::Field& field = fields.fields[position];
        // A signed record's name may match a field of another kind, which gets no badge.
        if (field.kind != folionix::forms::FieldKind::Signature) continue;
        for (const folionix::forms::Widget& widget : field.widgets) {
            // A field with several widgets gives one entry for each usable one, possibly on
            // different pages.
            if (!widget.page || !usable_rect(widget.rect)) continue;
            placed.push_back({*widget.page, widget.rect, SignatureStatus::Unknown});
        }
    }
    return placed;
}

// A 100 × 50 frame gets a side of 40. A 10 × 10 frame gets the minimum of 24, so its icon reaches
// 7 beyond the frame on each side.
std::optional<ScreenRect> badge_icon_square(const ScreenRect& frame) {
    if (frame.width() < 4 || frame.height() < 4) return std::nullopt;
    const float side = std::clamp(0.8f * std::min(frame.width(), frame.height()), 24.0f, 192.0f);
    const ScreenPoint c = frame.centre();
    return ScreenRect{{c.x - side / 2, c.y - side / 2}, {c.x + side / 2, c.y + side / 2}};
}

std::optional<std::string_view> signature_badges(std::span<const PlacedSignature> signatures,
                                                 const DrawnPage& drawn,
                                                 std::optional<ScreenPoint> hover,
                                                 BadgePainter* paint) {
    std::optional<std::string_view> hover_text;
    for (const PlacedSignature& s : signatures) {
        if (s.page != drawn.page) continue;
        // The casts rely on the range check made when the signatures were placed.
        const ScreenRect r = page_rect_to_screen(
            drawn.placement, drawn.document, drawn.page,
            {static_cast<float>(s.rect[0]), static_cast<float>(s.rect[1]),
             static_cast<float>(s.rect[2]), static_cast<float>(s.rect[3])});
        const BadgeLook look = badge_look(s.status);
        // The frame is painted before the size test, so a widget too small for an icon still shows
        // its outline.
        if (paint != nullptr) paint->frame(r, look.colour);
        const auto square = badge_icon_square(r);
        if (!square) continue;
        if (paint != nullptr) paint->icon(*square, look.icon, look.colour);
        // The loop doesn't stop at a hit: the remaining badges still need painting, and where
        // icons overlap the later one gives the text.
        if (hover && square->contains(*hover)) hover_text = look.hover;
    }
    return hover_text;
}

}  // namespace folionix::ui::canvas
