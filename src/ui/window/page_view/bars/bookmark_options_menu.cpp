/*
 * Draws the bookmark options button and its popup menu, and reports a click by filling the
 * caller's slots instead of acting on the bookmarks. The offer decides which rows appear, and the
 * button is left out when it holds nothing.
 */
#include "ui/window/page_view/bars/bookmark_options_menu.hpp"

#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/widgets/small_rows.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float bookmark_menu_min_width = 200;
constexpr float bookmark_options_side = 26;  // as the header's other buttons
constexpr const char* bookmark_menu_id = "##bookmark-options";

void bookmark_menu_rows(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots) {
    if (offer.from_structure) {
        // The row writes to a local optional, so the slot is touched only on a click and otherwise
        // keeps what it held.
        std::optional<bool> chosen;
        menus::action_menu_item(chosen, "New bookmarks from structure", true, true);
        if (chosen) slots.from_structure = true;
    }
    if (!offer.expand) return;
    struct Item {
        std::string_view label;
        std::uint64_t depth;
    };
    // The three rows share one slot: the depth of the clicked row is what the caller finds in
    // `slots.expand`.
    static constexpr Item items[] = {{"Expand all bookmarks", expand_every_level},
                                     {"Expand top-level bookmarks", expand_top_level},
                                     {"Collapse all bookmarks", collapse_all}};
    for (const Item& item : items)
        menus::action_menu_item(slots.expand, item.label, true, item.depth);
}

}  // namespace

void bookmark_options_menu(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots) {
    // The side panel packs its rows; a menu gets the menus' spacing between rows.
    const menus::MenuSpacing spacing;
    bookmark_menu_rows(offer, slots);
}

void bookmark_options_button(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots) {
    if (!offer.any()) return;
    const std::string tip(i18n::tr("Bookmark options"));
    if (icons::icon_button("bookmark-options", "ellipsis", bookmark_options_side, tip))
        ImGui::OpenPopup(bookmark_menu_id);
    // Like the other menus: below its button, right edges aligned, with the menus' padding,
    // width and height limit.
    const ImVec2 below(ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y + 4);
    // The pivot (1, 0) makes this point the menu's top right corner: with the button ending at x =
    // 300, a menu 200 wide spans 100 to 300. Position and limits apply to the next window, so both
    // come before `BeginPopup`.
    ImGui::SetNextWindowPos(below, ImGuiCond_Appearing, ImVec2(1, 0));
    menus::limit_next_menu(bookmark_menu_min_width);
    bool open = false;
    {
        // ImGui reads the window padding when the popup begins, so the scope ends there and the
        // rows are drawn without it.
        const menus::MenuPadding padding;
        open = ImGui::BeginPopup(bookmark_menu_id);
    }
    // `EndPopup` may be called only after a `BeginPopup` that returned true.
    if (open) {
        bookmark_options_menu(offer, slots);
        ImGui::EndPopup();
    }
}

}  // namespace folionix::ui::panels
