/*
 * Draws the bookmark options button and its popup, and reports the chosen entry through the slots
 * instead of changing any bookmarks. The offer decides which entries appear, and with nothing to
 * offer there is no button either. A separate check tells whether a document's catalog names a
 * structure tree.
 */
#include "ui/window/bars/bookmark_options_menu.hpp"

#include <string>
#include <string_view>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/icon_button.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float bookmark_menu_min_width = 200;
constexpr float bookmark_options_side = 24;
constexpr const char* bookmark_menu_id = "##bookmark-options";

bool bookmark_menu_item(std::string_view english) {
    // The toolkit hides the text after "##" but includes it in the widget's id, so two entries
    // that happen to share a translation stay distinct.
    const std::string label = std::string(i18n::tr(english)) + "##" + std::string(english);
    return widgets::menu_item(label.c_str());
}

}  // namespace

void bookmark_options_menu(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots) {
    // The width is kept by a zero-height item: a popup sizes itself to its widest item.
    ImGui::Dummy(ImVec2(bookmark_menu_min_width, 0));
    if (offer.from_structure && bookmark_menu_item("New bookmarks from structure")) {
        slots.from_structure = true;
        ImGui::CloseCurrentPopup();
    }
    if (!offer.expand) return;
    struct Item {
        std::string_view label;
        std::uint64_t depth;
    };
    static constexpr Item items[] = {{"Expand all bookmarks", expand_every_level},
                                     {"Expand top-level bookmarks", expand_top_level},
                                     {"Collapse all bookmarks", collapse_all}};
    for (const Item& item : items) {
        if (bookmark_menu_item(item.label)) {
            slots.expand = item.depth;
            ImGui::CloseCurrentPopup();
        }
    }
}

void bookmark_options_button(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots) {
    if (!offer.any()) return;
    const std::string tip(i18n::tr("Bookmark options"));
    // The button sits at the panel's right edge, above the list.
    const float room = ImGui::GetContentRegionAvail().x - bookmark_options_side;
    // Moves the button right by the spare width: 300 available gives 276. In a panel narrower than
    // the button it stays where it is.
    if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    if (icons::icon_button("bookmark-options", "ellipsis", bookmark_options_side, tip))
        ImGui::OpenPopup(bookmark_menu_id);
    if (ImGui::BeginPopup(bookmark_menu_id)) {
        bookmark_options_menu(offer, slots);
        ImGui::EndPopup();
    }
}

// Tests only that the key is present in the catalog, not what it refers to; a missing document,
// root or catalog counts as no tree.
bool has_structure_tree(const engine::OpenDocument& doc) {
    if (!doc.document) return false;
    const auto root = doc.document->root_id();
    if (!root) return false;
    const auto catalog = doc.document->resolve_dict(cos::Object(*root));
    return catalog && catalog->get("StructTreeRoot") != nullptr;
}

}  // namespace folionix::ui::panels
