/*
 * Chooses where a tip goes and draws it there. tooltip() takes the last item's rectangle, or an
 * area round the pointer, as the anchor, measures the text and has tooltip_rect pick a place in
 * the window. The rectangle to keep clear of reaches it through two variables shared by the file,
 * which TipsClearOf sets for its lifetime and then puts back.
 */
#include "ui/widgets/tooltip.hpp"

#include <algorithm>
#include <array>

#include <string>

#include <imgui.h>

#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float tip_gap = 6;
// The pointer's own size, taken as the item when the tip is not for the last item.
constexpr float pointer_reach = 16;

// The lower bound is applied last and so wins when the length does not fit. In a range of 0 to
// 100, start 90 with length 30 gives 70, while length 120 gives 0 and runs over the far end.
float slid(float start, float length, float low, float high) {
    return std::max(low, std::min(start, high - length));
}

bool clear_set = false;
TipRect clear_rect{};

bool overlaps(const TipRect& a, const TipRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

// The earlier state is saved, so scopes can nest as long as they end in the reverse order of their
// start.
TipsClearOf::TipsClearOf(const TipRect& rect) : had_(clear_set), previous_(clear_rect) {
    clear_set = true;
    clear_rect = rect;
}

TipsClearOf::~TipsClearOf() {
    clear_set = had_;
    clear_rect = previous_;
}

TipRect tooltip_rect(const TipRect& anchor, float width, float height, const TipRect& window,
                     float gap, const TipRect* clear_of) {
    const float across = slid(anchor.x0, width, window.x0, window.x1);
    const float down = slid(anchor.y0, height, window.y0, window.y1);
    const TipRect below{across, anchor.y1 + gap, across + width, anchor.y1 + gap + height};
    const TipRect above{across, anchor.y0 - gap - height, across + width, anchor.y0 - gap};
    const TipRect left{anchor.x0 - gap - width, down, anchor.x0 - gap, down + height};
    const TipRect right{anchor.x1 + gap, down, anchor.x1 + gap + width, down + height};
    const auto fits = [&](const TipRect& r) {
        return r.x0 >= window.x0 && r.y0 >= window.y0 && r.x1 <= window.x1 && r.y1 <= window.y1;
    };
    // In a window 1000 wide, a tip 120 wide for an item starting at 950 would reach 1070, so the
    // left side is tried first.
    const bool at_right_edge = anchor.x0 + width > window.x1;
    const std::array<TipRect, 4> order = at_right_edge ? std::array{left, below, above, right}
                                                       : std::array{below, above, left, right};
    // Keeping clear is only a preference: if no side both fits and keeps clear, the loop after
    // this one accepts the first side that fits.
    if (clear_of != nullptr) {
        for (const TipRect& r : order) {
            if (fits(r) && !overlaps(r, *clear_of))
                return r;
        }
    }
    for (const TipRect& r : order) {
        if (fits(r))
            return r;
    }
    // Larger than every side's room: inside the window from its top-left, over the item.
    const float x = slid(window.x0, width, window.x0, window.x1);
    const float y = slid(window.y0, height, window.y0, window.y1);
    return {x, y, x + width, y + height};
}

void tooltip(std::string_view text) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    TipRect anchor{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x,
                   ImGui::GetItemRectMax().y};
    if (!ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false))
        anchor = {mouse.x - pointer_reach / 2, mouse.y - pointer_reach / 2, mouse.x + pointer_reach,
                  mouse.y + pointer_reach};
    const ImVec2 text_size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const TipRect at =
        tooltip_rect(anchor, text_size.x + 2 * padding.x, text_size.y + 2 * padding.y,
                     {0, 0, display.x, display.y}, tip_gap, clear_set ? &clear_rect : nullptr);
    // Applies to the next window begun, so it has to come before BeginTooltip.
    ImGui::SetNextWindowPos(ImVec2(at.x0, at.y0));
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    // Listed for assistive technology and drivers, where its text stands.
    WidgetNode node;
    node.id = ImGui::GetID("##tip");
    node.role = "Tooltip";
    node.label = std::string(text);
    record_last_item(std::move(node), false);
    ImGui::EndTooltip();
}

}  // namespace folionix::ui::widgets
