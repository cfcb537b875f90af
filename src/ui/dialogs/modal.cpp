#include "ui/dialogs/modal.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

namespace {

using RowDraw = std::function<std::optional<std::size_t>()>;

// What a card keeps from one frame to the next. Its size is worked out from the last frame's
// measures, as the toolkit's own fitted windows are.
struct CardMemory {
    float content_height = -1;  // the body's content; negative before the first measure
    float footer_height = 0;    // the rows under the body, with the space above them
    std::vector<std::pair<unsigned, std::size_t>> clicks;  // by row key, for the next frame
    // The top-left corner the card took once it had its size, and the display it was centred
    // in; none until then.
    std::optional<ImVec2> corner;
    ImVec2 display;
};

// Where the card of `size` goes: centred when it first has its size (or in a display of
// another size), then at the same corner while it stays open, moved only as far as it must to
// stay within the display. A card whose content grows or shrinks (rows read on a thread, a
// scroll bar coming) so keeps the rows above the change where they were, under the pointer
// that aims at them.
// The body's greatest height for a card kept at its corner: it grows down to a margin above the
// display's bottom and scrolls beyond, so that growing never lifts it; a card kept so low that
// little room is left below may take the usual room and move up.
float kept_body_limit(const CardMemory& memory, float limit, ImVec2 display) {
    if (!memory.corner || memory.display.x != display.x || memory.display.y != display.y)
        return limit;
    constexpr float bottom_margin = 16;
    constexpr float least_body = 200;
    const float below = display.y - memory.corner->y - bottom_margin - memory.footer_height -
                        2 * modal_padding_y;
    return std::max(std::min(limit, below), std::min(limit, least_body));
}

ImVec2 card_corner(CardMemory& memory, ImVec2 size, ImVec2 display) {
    const ImVec2 centred((display.x - size.x) / 2, (display.y - size.y) / 2);
    if (!memory.corner || memory.display.x != display.x || memory.display.y != display.y) {
        memory.corner = centred;
        memory.display = display;
    }
    const auto within = [](float at, float extent, float room) {
        return std::max(0.0f, std::min(at, room - extent));
    };
    return ImVec2(within(memory.corner->x, size.x, display.x),
                  within(memory.corner->y, size.y, display.y));
}

// A card being drawn, the innermost last.
struct OpenCard {
    ImGuiID id = 0;
    ImGuiWindow* body = nullptr;  // while its body region is open
    bool appearing = false;       // the first frame it is shown, before any measure
    std::vector<std::pair<unsigned, RowDraw>> rows;
};

std::unordered_map<ImGuiID, CardMemory>& memories() {
    static std::unordered_map<ImGuiID, CardMemory> kept;
    return kept;
}

std::vector<OpenCard>& open_cards() {
    static std::vector<OpenCard> cards;
    return cards;
}

bool click_waiting = false;

}  // namespace

float body_max_height(float area_height) {
    return std::max(area_height - 120, 200.0f);
}

bool begin_modal(std::string_view name, float width, float max_body_height) {
    const std::string id(name);
    const theme::Palette p = theme::palette();
    // The toolkit reads the backdrop colour when it renders the frame, not while the window is
    // begun, so it is set in the style rather than pushed.
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, backdrop_alpha / 255.0f);
    const bool appearing = !ImGui::IsPopupOpen(id.c_str());
    if (appearing)
        ImGui::OpenPopup(id.c_str());

    // The toolkit names a modal's popup by this identifier too.
    const ImGuiID card_id = ImGui::GetID(id.c_str());
    CardMemory& memory = memories()[card_id];
    // A card shown again may hold another dialog: what it measured before says nothing of this
    // one; until its first measure (the toolkit keeps a popup hidden in the frame it appears)
    // the body is a point high.
    if (appearing)
        memory = CardMemory{};
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float body_limit =
        kept_body_limit(memory, std::max(max_body_height - memory.footer_height, 0.0f), display);
    const float content = memory.content_height < 0 ? 1 : memory.content_height;
    // Compared as the toolkit compares a window's content with its room, in whole points.
    const bool scrolls = std::floor(content) > std::floor(body_limit);
    const float body_height = std::min(content, body_limit);
    // A scroll bar widens the card rather than narrowing the body, so its rows wrap as they
    // do when everything fits.
    const float scroll_bar = scrolls ? ImGui::GetStyle().ScrollbarSize : 0;

    // In the frame it appears the card lets the toolkit fit it: it starts from nothing then, so
    // nothing in it is clipped in or found by a click before it is measured.
    if (appearing) {
        ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
    } else {
        const ImVec2 size(width + scroll_bar,
                          body_height + memory.footer_height + 2 * modal_padding_y);
        ImGui::SetNextWindowPos(card_corner(memory, size, display), ImGuiCond_Always);
        ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    }
    ImGui::PushStyleColor(ImGuiCol_PopupBg,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(p.popup_bg)));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(theme::packed(p.border)));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, modal_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, modal_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(modal_padding_x, modal_padding_y));
    const bool open = widgets::begin_popup_modal(
        id.c_str(), nullptr,
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
            ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
            ImGuiWindowFlags_NoSavedSettings |
            (appearing ? ImGuiWindowFlags_AlwaysAutoResize : ImGuiWindowFlags_None));
    ImGui::PopStyleVar(5);
    ImGui::PopStyleColor(2);
    if (!open)
        return false;
    // As wide as the card's content whatever the card's size, so rows wrap where they will.
    ImGui::BeginChild(
        "##body", ImVec2(width - 2 * modal_padding_x + scroll_bar, body_height), false,
        scrolls ? ImGuiWindowFlags_AlwaysVerticalScrollbar : ImGuiWindowFlags_NoScrollbar);
    open_cards().push_back({card_id, ImGui::GetCurrentWindow(), appearing, {}});
    return true;
}

void end_modal_body() {
    if (open_cards().empty())
        return;
    OpenCard& card = open_cards().back();
    // Ending the region from inside a window the body opened would break the toolkit's stack.
    if (card.body == nullptr || ImGui::GetCurrentWindow() != card.body)
        return;
    CardMemory& memory = memories()[card.id];
    memory.content_height = card.body->DC.CursorMaxPos.y - card.body->DC.CursorStartPos.y;
    ImGui::EndChild();
    card.body = nullptr;
    const float body_bottom = ImGui::GetItemRectMax().y;
    std::vector<std::pair<unsigned, std::size_t>> clicks;
    for (auto& [key, draw] : card.rows) {
        // Before the card has its size its rows would be drawn (and found by a click) where
        // they will not stay: the first frame only keeps their room, a row of pill buttons.
        if (card.appearing) {
            ImGui::Dummy(ImVec2(0, std::max(ImGui::GetFrameHeight(), widgets::pill_height)));
            continue;
        }
        if (const auto clicked = draw())
            clicks.emplace_back(key, *clicked);
    }
    click_waiting = click_waiting || !clicks.empty();
    memory.clicks = std::move(clicks);
    memory.footer_height =
        card.rows.empty() ? 0 : ImGui::GetCurrentWindow()->DC.CursorMaxPos.y - body_bottom;
    card.rows.clear();
}

void end_modal() {
    end_modal_body();
    if (!open_cards().empty())
        open_cards().pop_back();
    widgets::end_popup();
}

std::optional<std::size_t> footer_row(unsigned key, RowDraw draw) {
    if (open_cards().empty() || open_cards().back().body == nullptr ||
        ImGui::GetCurrentWindow() != open_cards().back().body)
        return draw();
    OpenCard& card = open_cards().back();
    std::vector<std::pair<unsigned, std::size_t>>& clicks = memories()[card.id].clicks;
    std::optional<std::size_t> clicked;
    const auto found = std::ranges::find(clicks, key, &std::pair<unsigned, std::size_t>::first);
    if (found != clicks.end()) {
        clicked = found->second;
        clicks.erase(found);
    }
    card.rows.emplace_back(key, std::move(draw));
    return clicked;
}

bool take_footer_click() {
    return std::exchange(click_waiting, false);
}

}  // namespace folionix::ui::dialogs
