#include "ui/canvas/field_editor_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::ui::canvas {

namespace {

// Byte offsets of every character boundary of `text`, from 0 to its size.
std::vector<std::size_t> char_boundaries(std::string_view text) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t pos = 0; pos < text.size();) {
        pos += base::next_utf8(text, pos).length;
        bounds.push_back(pos);
    }
    return bounds;
}

// The size a default appearance names before its "Tf"; none for an automatic (0) or unreadable
// size, or a "Tf" with nothing before it.
std::optional<float> named_font_size(std::string_view da) {
    std::vector<std::string_view> tokens;
    for (std::size_t at = 0; at < da.size();) {
        const std::size_t start = da.find_first_not_of(" \t\r\n\f", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(da.find_first_of(" \t\r\n\f", start), da.size());
        tokens.push_back(da.substr(start, end - start));
        at = end;
    }
    const auto tf = std::ranges::find(tokens, std::string_view("Tf"));
    if (tf == tokens.end() || tf == tokens.begin()) return std::nullopt;
    const std::string_view number = *(tf - 1);
    float size = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size,
                                              std::chars_format::general);
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    if (!std::isfinite(size) || !(size > 0)) return std::nullopt;
    return size;
}

// The first bytes of `text`, at most `limit`, ending on a character boundary.
std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Enough text to overflow any widget at the smallest size, yet quick to measure every frame.
constexpr std::size_t kFontFitSample = 16 * 1024;

}  // namespace

float field_editor_font_size(std::string_view da, std::uint32_t field_flags,
                             std::optional<std::uint32_t> max_length, double width, double height,
                             std::string_view text, const FieldTextMeasure& measure) {
    constexpr float largest = 300;
    if (const auto named = named_font_size(da)) return std::min(*named, largest);
    double inner_width = std::abs(width) - 6;
    inner_width = std::isfinite(inner_width) ? std::max(inner_width, 1.0) : 1.0;
    double inner_height = std::abs(height) - 6;
    if (!std::isfinite(inner_height)) inner_height = 0;
    const float w = static_cast<float>(inner_width);
    const float h = static_cast<float>(inner_height);
    // A comb field spaces its characters over the cells: its text does not set the size.
    const bool comb = (field_flags & kFieldCombFlag) != 0 && max_length.value_or(0) != 0;
    const std::string_view measured = comb ? std::string_view() : text;
    // Text only grows taller and wider as it goes on, so when a bounded start of a long value
    // already overflows the box at the smallest size, the whole value does too, and the frame
    // does not measure the rest of it.
    constexpr float smallest = 4;
    const std::string_view start = utf8_prefix(measured, kFontFitSample);
    const bool sampled = start.size() < measured.size();
    if ((field_flags & kFieldMultilineFlag) != 0) {
        if (sampled && measure.wrapped_height(start, smallest, w) > h) return smallest;
        float size = 12;
        while (size > 4 && measure.wrapped_height(measured, size, w) > h) size -= 0.5f;
        return std::max(size, 4.0f);
    }
    const float fitted = std::clamp(h / 1.15f, 4.0f, 12.0f);
    if (sampled && measure.line_width(start, fitted) * smallest > w * fitted) return smallest;
    const float line = measure.line_width(measured, fitted);
    if (std::isfinite(line) && line > w) return std::min(std::max(w * fitted / line, 4.0f), largest);
    return std::min(fitted, largest);
}

FieldEditorBox field_editor_box(float rect_width, float rect_height, float font_size,
                                float view_scale, bool multiline, std::uint32_t field_flags,
                                std::optional<std::uint32_t> max_length) {
    FieldEditorBox box;
    // A NaN size (no usable default appearance) falls to the smallest font, not through.
    const float scaled = font_size * view_scale;
    box.font_points = std::isnan(scaled)
                          ? kFieldEditorMinFont
                          : std::clamp(scaled, kFieldEditorMinFont, kFieldEditorMaxFont);
    box.width = std::max(1.0f, rect_width - 6 * view_scale + 6);
    box.multiline = multiline;
    if (multiline) {
        const float fit = std::floor(rect_height / (1.3f * box.font_points));
        box.rows = fit >= 1 ? static_cast<std::uint32_t>(std::min(fit, 1e6f)) : 1;
    }
    box.password = (field_flags & kFieldPasswordFlag) != 0;
    box.char_limit = max_length;
    return box;
}

std::optional<std::pair<std::size_t, std::size_t>> over_limit_span(std::string_view text,
                                                                   std::size_t caret,
                                                                   std::uint32_t limit) {
    const std::vector<std::size_t> bounds = char_boundaries(text);
    const std::size_t chars = bounds.size() - 1;
    if (chars <= limit)
        return std::nullopt;
    std::size_t excess = chars - limit;
    // The caret's character index; the excess is taken from before it, and from after it only
    // when the caret is too near the start to hold it all.
    const auto at = std::lower_bound(bounds.begin(), bounds.end(), std::min(caret, text.size()));
    std::size_t caret_index = static_cast<std::size_t>(at - bounds.begin());
    std::size_t first = caret_index >= excess ? caret_index - excess : 0;
    return std::pair{bounds[first], bounds[first + excess] - bounds[first]};
}

std::size_t nearest_char_index(std::string_view text, float x, float y, float line_height,
                               const TextWidth& width_of) {
    // The line under the point; above the first line is the first, below the last the last.
    std::size_t line_start = 0;
    std::size_t chars_before = 0;
    if (line_height > 0 && y > 0) {
        std::size_t line = static_cast<std::size_t>(std::min(y / line_height, 1e9f));
        while (line > 0) {
            const std::size_t newline = text.find('\n', line_start);
            if (newline == std::string_view::npos)
                break;
            chars_before += char_boundaries(text.substr(line_start, newline - line_start)).size();
            line_start = newline + 1;
            --line;
        }
    }
    const std::size_t line_end = std::min(text.find('\n', line_start), text.size());
    const std::string_view line = text.substr(line_start, line_end - line_start);
    // Widths add up glyph by glyph, so one pass sums them; a boundary right of the point is as
    // near as any later one can be, so the walk stops there and a click near the start of a
    // long value costs no more than a short one.
    std::size_t best = 0;
    float best_distance = std::abs(x);
    float width = 0;
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t length = base::next_utf8(line, pos).length;
        width += width_of(line.substr(pos, length));
        pos += length;
        ++index;
        const float distance = std::abs(width - x);
        if (distance < best_distance) {
            best = index;
            best_distance = distance;
        }
        if (width > x) break;
    }
    return chars_before + best;
}

FieldEditorEnd field_editor_end(const FieldEditorFrame& frame) {
    if (frame.escape)
        return FieldEditorEnd::Cancel;
    if (frame.tab)
        return frame.shift ? FieldEditorEnd::PreviousField : FieldEditorEnd::NextField;
    // Enter in a multi-line field is a new line, even where the toolkit let the box go.
    if (!frame.lost_focus || (frame.multiline && frame.enter))
        return FieldEditorEnd::Editing;
    if (frame.pointer_in_date_picker)
        return FieldEditorEnd::IntoDatePicker;
    if (frame.keep_focus)
        return FieldEditorEnd::TakeFocusBack;
    return FieldEditorEnd::Commit;
}

std::optional<std::string> refreshed_editor_text(std::string_view opened, std::string_view typed,
                                                 std::string_view value) {
    if (typed != opened || value == opened) return std::nullopt;
    return std::string(value);
}

}  // namespace folionix::ui::canvas
