#include "ui/text/style_patch.hpp"

#include <cmath>
#include <utility>

namespace folionix::ui::text_format {
namespace {

// Compared exactly: a value the panel did not touch is the very value it was opened with. A value
// that is not a number counts as changed.
bool differs(double a, double b) { return !(a == b); }

bool face_changed(const edit_text::ParagraphStyle& a, const edit_text::ParagraphStyle& b) {
    return a.family != b.family || a.bold != b.bold || a.italic != b.italic;
}

// The settings a range can carry leave the paragraph for one range over the selection, when any
// of them changed.
void move_into_range(engine::ParagraphEdit& change, std::pair<std::size_t, std::size_t> selection) {
    if (!change.font_size && !change.colour && !change.char_spacing && !change.horizontal_scale &&
        !change.replacement && !change.standard_face && !change.underline)
        return;
    engine::StyleRange range;
    range.start = selection.first;
    range.end = selection.second;
    range.font_size = std::exchange(change.font_size, std::nullopt);
    range.colour = std::exchange(change.colour, std::nullopt);
    range.char_spacing = std::exchange(change.char_spacing, std::nullopt);
    range.horizontal_scale = std::exchange(change.horizontal_scale, std::nullopt);
    range.replacement = std::exchange(change.replacement, std::nullopt);
    range.standard_face = std::exchange(change.standard_face, std::nullopt);
    range.underline = std::exchange(change.underline, std::nullopt);
    change.style_ranges.push_back(std::move(range));
}

}  // namespace

engine::ParagraphEdit text_edit_changes(const FormatSnapshot& snapshot) {
    engine::ParagraphEdit change;
    if (snapshot.font != snapshot.initial_font)
        change.font = snapshot.font;
    else if (face_changed(snapshot.initial, snapshot.current))
        change.standard_face = engine::ParagraphEdit::StandardFace{
            snapshot.current.family, snapshot.current.bold, snapshot.current.italic};
    if (differs(snapshot.current.size, snapshot.initial.size))
        change.font_size = snapshot.current.size;
    for (std::size_t i = 0; i < 3; ++i)
        if (differs(snapshot.current.colour[i], snapshot.initial.colour[i])) {
            change.colour = snapshot.current.colour;
            break;
        }
    // A value that is not a number counts as changed, and the paragraph edit refuses it.
    const ParagraphOptions& was = snapshot.initial_options;
    const ParagraphOptions& now = snapshot.options;
    if (now.underline != was.underline) change.underline = now.underline;
    // A spacing of 0 or less keeps the page's own, so it is no change to send.
    if (differs(now.line_spacing, was.line_spacing) && now.line_spacing > 0)
        change.line_spacing = now.line_spacing;
    if (differs(now.char_spacing, was.char_spacing))
        change.char_spacing = now.char_spacing;
    if (differs(now.horizontal_scale, was.horizontal_scale))
        change.horizontal_scale = now.horizontal_scale;
    if (snapshot.alignment != snapshot.initial_alignment) change.alignment = snapshot.alignment;
    change.replacement = snapshot.replacement;
    if (snapshot.selection)
        move_into_range(change, *snapshot.selection);
    return change;
}

std::optional<engine::ParagraphEdit> changed_style_patch(FormatSnapshot snapshot) {
    engine::ParagraphEdit change = text_edit_changes(snapshot);
    const bool empty = !change.font && !change.font_size && !change.colour &&
                       !change.line_spacing && !change.char_spacing && !change.horizontal_scale &&
                       !change.underline && !change.move && !change.width &&
                       change.style_ranges.empty() && !change.replacement &&
                       !change.standard_face && !change.alignment;
    if (snapshot.font == snapshot.initial_font && empty) return std::nullopt;
    return change;
}

}  // namespace folionix::ui::text_format
