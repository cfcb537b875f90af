#include "ui/text/style_patch.hpp"

#include <cmath>

namespace folionix::ui::text_format {
namespace {

// Sizes and colours read back from a page carry rounding noise; below these they are the same.
constexpr double kSizeTolerance = 0.05;
constexpr double kColourTolerance = 0.5 / 255;
constexpr double kSpacingTolerance = 0.001;

bool differs(double a, double b, double tolerance) { return !(std::abs(a - b) <= tolerance); }

bool face_changed(const edit_text::ParagraphStyle& a, const edit_text::ParagraphStyle& b) {
    return a.family != b.family || a.bold != b.bold || a.italic != b.italic;
}

}  // namespace

std::string standard_face_name(const edit_text::ParagraphStyle& style) {
    static constexpr const char* kRoman[] = {"Helvetica", "Times-Roman", "Courier"};
    static constexpr const char* kBase[] = {"Helvetica", "Times", "Courier"};
    const std::size_t family = style.family < 3 ? style.family : 0;
    if (!style.bold && !style.italic) return kRoman[family];
    const char* slant = family == 1 ? "Italic" : "Oblique";
    std::string name = std::string(kBase[family]) + "-";
    if (style.bold) name += "Bold";
    if (style.italic) name += slant;
    return name;
}

engine::ParagraphEdit text_edit_changes(const FormatSnapshot& snapshot) {
    engine::ParagraphEdit change;
    if (snapshot.font != snapshot.initial_font)
        change.font = snapshot.font;
    else if (face_changed(snapshot.initial, snapshot.current))
        change.font = standard_face_name(snapshot.current);
    if (differs(snapshot.current.size, snapshot.initial.size, kSizeTolerance))
        change.font_size = snapshot.current.size;
    for (std::size_t i = 0; i < 3; ++i)
        if (differs(snapshot.current.colour[i], snapshot.initial.colour[i], kColourTolerance)) {
            change.colour = snapshot.current.colour;
            break;
        }
    if (differs(snapshot.spacing.first, snapshot.initial_spacing.first, kSpacingTolerance) ||
        differs(snapshot.spacing.second, snapshot.initial_spacing.second, kSpacingTolerance))
        change.spacing = snapshot.spacing;
    return change;
}

std::optional<engine::ParagraphEdit> changed_style_patch(FormatSnapshot snapshot) {
    engine::ParagraphEdit change = text_edit_changes(snapshot);
    const bool empty = !change.font && !change.font_size && !change.colour && !change.spacing &&
                       !change.move && !change.width && change.style_ranges.empty();
    if (snapshot.font == snapshot.initial_font && empty) return std::nullopt;
    return change;
}

}  // namespace folionix::ui::text_format
