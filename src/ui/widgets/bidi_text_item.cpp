/*
 * Draws a text item that may hold right-to-left script and tells whether the pointer is over it.
 * Text without such script goes through the toolkit's own layout; other text is split into
 * prepared lines, which are measured, aligned by direction and drawn one by one. Prepared lines
 * are kept in a cache between frames, under a hash of what shapes them. Both paths reserve their
 * space first, and draw and record the label only if the toolkit accepts the item.
 */
#include "ui/widgets/bidi_text_item.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/bidi/bidi_display.hpp"
#include "ui/text/bidi_lines.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

namespace {

using Lines = std::shared_ptr<const std::vector<text::PreparedLine>>;

// One cache per toolkit context, shared by every item drawn in it.
struct LineCache {
    const ImGuiContext* context = nullptr;
    // The lines are held by shared pointer, so a caller's copy outlives a clearing of the map.
    std::unordered_map<std::uint64_t, Lines> entries;
};

// Empties the cache when another context has become current, because its lines were measured for
// the earlier one. Going back and forth between two contexts therefore prepares the lines anew
// after each switch.
LineCache& cache() {
    static LineCache lines;
    if (lines.context != ImGui::GetCurrentContext()) {
        lines.entries.clear();
        lines.context = ImGui::GetCurrentContext();
    }
    return lines;
}

// A 64-bit FNV-1a hash: each byte is XORed in before the multiplication, so the order in which
// values are fed matters.
class KeyHash {
  public:
    void bytes(std::string_view data) {
        for (const char c : data)
            byte(static_cast<unsigned char>(c));
    }
    void byte(unsigned char b) {
        value_ ^= b;
        value_ *= 0x100000001b3ull;
    }
    // Negative zero counts as zero and every NaN as one pattern, so equal sizes give equal keys.
    void number(float f) {
        // Adding 0.0f turns negative zero into positive zero, whose bits are all clear; other
        // numbers keep their value.
        std::uint32_t bits = std::isnan(f) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(f + 0.0f);
        // Bytes go in lowest first, whatever the machine's own byte order.
        for (int i = 0; i < 4; ++i)
            byte(static_cast<unsigned char>(bits >> (8 * i)));
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Takes in what decides the line breaks: text, size, font family, width, global font scale and the
// one-line flag. A further input to the layout has to be added here too, or lines prepared for its
// old value would be reused. The colour is left out because it is applied at drawing.
std::uint64_t cache_key(std::string_view shown, theme::FontFamily family, float points, float width,
                        bool one_line) {
    KeyHash hash;
    hash.bytes(shown);
    // The byte 0xff does not occur in UTF-8, so it marks where the text ends and the numbers
    // begin.
    hash.byte(0xff);
    hash.number(points);
    hash.byte(static_cast<unsigned char>(family));
    hash.number(width);
    hash.number(ImGui::GetIO().FontGlobalScale);
    hash.byte(one_line ? 1 : 0);
    return hash.value();
}

// The record gets the text as the caller passed it, not the shortened or reordered form on screen.
void record_label(ImGuiID id, std::string_view text) {
    WidgetNode node;
    node.id = id;
    node.role = "Label";
    node.label = std::string(text);
    record_last_item(std::move(node), false);
}

// Falls back to the toolkit's current font when the theme has none for this family and size, so
// callers can use the reference without a check.
ImFont& font_of(theme::FontFamily family, float points) {
    ImFont* font = theme::font(family, points);
    return font != nullptr ? *font : *ImGui::GetFont();
}

// Text without right-to-left script: the toolkit's own layout, wrapped or cut with "…".
bool plain_item(ImGuiID id, std::string_view text, ImFont& font, float points, ImU32 colour,
                bool one_line, float width) {
    std::string shown(text);
    if (one_line) {
        // One line means the first: a text that goes on below it ends in "…" there.
        if (const std::size_t line_end = shown.find('\n'); line_end != std::string::npos)
            shown = shown.substr(0, line_end) + "…";
        // Measured with the same font and size as the drawing below, so that the shortened text
        // fits the width it was cut for.
        shown = elide_to_width(shown, width,
                               [&](std::string_view s) { return text_width(s, font, points); });
    }
    // A wrap width of 0 tells the toolkit not to wrap.
    const float wrap = one_line ? 0.0f : width;
    const ImVec2 size = font.CalcTextSizeA(points, FLT_MAX, wrap, shown.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect rect(at, ImVec2(at.x + size.x, at.y + std::max(size.y, points)));
    // Moves the layout on before the item is tested, so a clipped item still takes its space and
    // what follows does not shift.
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id))
        return false;
    ImGui::GetWindowDrawList()->AddText(&font, points, at, colour, shown.c_str(), nullptr, wrap);
    record_label(id, text);
    return ImGui::IsItemHovered();
}

}  // namespace

bool bidi_text_item(std::string_view text, theme::FontFamily family, float points,
                    std::uint32_t colour, bool one_line) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The id comes from the text, so equal texts under the same id stack share one id.
    const ImGuiID id = window->GetID(text.data(), text.data() + text.size());
    ImFont& font = font_of(family, points);
    // At least 1, because a width of 0 would switch wrapping off in the plain layout.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    if (!bidi::has_right_to_left(text))
        return plain_item(id, text, font, points, colour, one_line, width);

    LineCache& lines = cache();
    const std::uint64_t key = cache_key(text, family, points, width, one_line);
    Lines prepared;
    if (const auto found = lines.entries.find(key); found != lines.entries.end()) {
        prepared = found->second;
    } else {
        prepared = std::make_shared<const std::vector<text::PreparedLine>>(
            text::bidi_lines(text, width, one_line,
                             [&](std::string_view s) { return text_width(s, font, points); }));
        // At the limit the whole cache goes, not just its oldest entry; texts still in view are
        // prepared again when next drawn. Clearing before the insertion keeps the new entry.
        if (lines.entries.size() >= bidi_cache_limit)
            lines.entries.clear();
        lines.entries.emplace(key, prepared);
    }

    // A line is at least `points` high. The drawing loop must advance by the same amount, or the
    // lines would not fill the reserved rectangle.
    float height = 0;
    std::vector<ImVec2> sizes;
    for (const text::PreparedLine& line : *prepared) {
        sizes.push_back(font.CalcTextSizeA(points, FLT_MAX, 0, line.text.c_str()));
        height += std::max(sizes.back().y, points);
    }
    const ImVec2 at = window->DC.CursorPos;
    // Spans the full available width, unlike the plain item, so that right-to-left lines can end
    // at the right edge. The empty space beside a short line therefore counts as hovered too.
    const ImRect rect(at, ImVec2(at.x + width, at.y + height));
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id))
        return false;
    float y = at.y;
    for (std::size_t i = 0; i < prepared->size(); ++i) {
        const text::PreparedLine& line = (*prepared)[i];
        const float x = line.right_to_left ? rect.Max.x - sizes[i].x : rect.Min.x;
        window->DrawList->AddText(&font, points, ImVec2(x, y), colour, line.text.c_str());
        y += std::max(sizes[i].y, points);
    }
    record_label(id, text);
    return ImGui::IsItemHovered();
}

// Goes through `cache()`, so asking after a change of context empties the cache and gives 0.
std::size_t bidi_cache_size() {
    return cache().entries.size();
}

}  // namespace folionix::ui::widgets
