#include "ui/widgets/elided_label.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <vector>

namespace folionix::ui::widgets {

namespace {

constexpr std::string_view ellipsis_mark = "\xE2\x80\xA6";
// Half the height of the band an elided label may paint into.
constexpr float band_half_height = 14;

bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the first `limit` characters, and whether the text has more than that.
std::size_t prefix_bytes(std::string_view text, std::size_t limit, bool& longer) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (continuation_byte(text[at]))
            continue;
        if (characters == limit) {
            longer = true;
            return at;
        }
        ++characters;
    }
    longer = false;
    return text.size();
}

}  // namespace

float text_width(std::string_view text, const ImFont& font, float points) {
    return font.CalcTextSizeA(points, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

float text_width(std::string_view text, theme::FontFamily family, float points) {
    const ImFont* font = theme::font(family, points);
    if (font == nullptr)
        font = ImGui::GetFont();
    return text_width(text, *font, points);
}

std::string elide_to_width(std::string_view text, float max_width, const MeasureText& measure) {
    if (!std::isfinite(max_width) || max_width <= 0)
        return {};
    bool longer = false;
    std::size_t keep = prefix_bytes(text, elided_character_limit, longer);
    if (!longer && measure(text) <= max_width)
        return std::string(text);
    // Character boundaries only, so a cut never splits a UTF-8 sequence.
    while (keep > 0) {
        do {
            --keep;
        } while (keep > 0 && continuation_byte(text[keep]));
        if (keep == 0)
            break;
        std::string candidate(text.substr(0, keep));
        candidate += ellipsis_mark;
        if (measure(candidate) <= max_width)
            return candidate;
    }
    if (measure(ellipsis_mark) <= max_width)
        return std::string(ellipsis_mark);
    return {};
}

std::string elided_line(std::string_view text, float max_width, const MeasureText& measure) {
    const float width = std::max(max_width, 0.0f);
    if (measure(text) <= width)
        return std::string(text);
    // The starts that end between characters, shortest first. Their widths grow with their
    // length, so the longest that fits is found by halving: a path thousands of characters
    // long is measured a dozen times a frame, not once per character.
    std::vector<std::size_t> ends;
    for (std::size_t at = 1; at < text.size(); ++at)
        if (!continuation_byte(text[at]))
            ends.push_back(at);
    const auto fits = [&](std::size_t end) {
        std::string candidate(text.substr(0, end));
        candidate += ellipsis_mark;
        return measure(candidate) <= width;
    };
    const auto first_too_wide =
        std::partition_point(ends.begin(), ends.end(), [&](std::size_t end) { return fits(end); });
    if (first_too_wide == ends.begin())
        return std::string(ellipsis_mark);
    std::string shown(text.substr(0, *std::prev(first_too_wide)));
    shown += ellipsis_mark;
    return shown;
}

void paint_elided_label(ImDrawList& painter, float x, float y, std::string_view text,
                        ImFont& font, std::uint32_t colour, float max_width) {
    const float size = font.FontSize;
    const std::string shown = elided_line(
        text, max_width, [&](std::string_view s) { return text_width(s, font, size); });
    const ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0.0f, shown.c_str());
    painter.AddText(&font, size, ImVec2(x, y - extent.y / 2), colour | IM_COL32_A_MASK,
                    shown.c_str());
}

namespace {

// Paints `shown` (already fitted) as an elided label of `text` does, inside its band.
ElidedLabel paint_fitted(ImDrawList& painter, float x, float y, std::string_view text,
                         const std::string& shown, ImFont& font, float size, std::uint32_t colour,
                         float max_width) {
    const ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0.0f, shown.c_str());
    const ImVec2 at(x, y - extent.y / 2);
    const float right = x + (std::isfinite(max_width) ? std::max(max_width, 0.0f) : 0.0f);
    painter.PushClipRect(ImVec2(x, y - band_half_height), ImVec2(right, y + band_half_height),
                         true);
    painter.AddText(&font, size, at, colour | IM_COL32_A_MASK, shown.c_str());
    painter.PopClipRect();
    return {at, ImVec2(at.x + extent.x, at.y + extent.y), shown != text};
}

}  // namespace

ElidedLabel elided_label_at(ImDrawList& painter, float x, float y, std::string_view text,
                            ImFont& font, std::uint32_t colour, float max_width) {
    const std::string shown = elide_to_width(
        text, max_width, [&](std::string_view s) { return text_width(s, font, font.FontSize); });
    return paint_fitted(painter, x, y, text, shown, font, font.FontSize, colour, max_width);
}

bool paint_text(ImDrawList& painter, std::string_view text, ImFont& font, std::uint32_t colour,
                float x, float centre_y, float max_width) {
    return paint_text(painter, text, font, font.FontSize, colour, x, centre_y, max_width);
}

bool paint_text(ImDrawList& painter, std::string_view text, ImFont& font, float points,
                std::uint32_t colour, float x, float centre_y, float max_width) {
    // No limit at all (infinity) is the widest finite width, not nothing.
    const float width = std::isnan(max_width) ? 1.0f : std::clamp(max_width, 1.0f, FLT_MAX);
    const MeasureText measure = [&](std::string_view s) { return text_width(s, font, points); };
    // A caption is cut by its width alone, however long it is; where not even "…" fits,
    // nothing is painted.
    std::string shown = elided_line(text, width, measure);
    if (shown != text && measure(shown) > width)
        shown.clear();
    return paint_fitted(painter, x, centre_y, text, shown, font, points, colour, width).shortened;
}

}  // namespace folionix::ui::widgets
