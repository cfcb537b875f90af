/*
 * Draws the bookmark tree with ImGui and turns what the user does on a row into values the caller
 * reads after the frame. bookmark_rows starts a path at each top-level bookmark and bookmark_row
 * recurses from there, adding a child index on the way down and removing it on the way back, so
 * the path names the current bookmark throughout. Rows do not change the bookmarks: a navigation,
 * a rename or a menu choice is written to the shared context, where a later write in the same
 * frame replaces an earlier one. Fold state is the exception, as the chevron stores it directly
 * under the path.
 */
#include "ui/window/widgets/bookmark_rows.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/widgets/panel_fields.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float bookmark_indent_step = 16;
constexpr float bookmark_row_min_height = 28;
constexpr float bookmark_title_points = 13;
constexpr float bookmark_label_points = 11;
constexpr float bookmark_title_min_wrap = 60;
constexpr float bookmark_rename_height = 30;

// The page's own label, or its number when the document has no labels.
std::string bookmark_page_label(const BookmarkNode& node, std::span<const engine::PageInfo> pages) {
    // Empty means that no label is drawn, which also covers a bookmark pointing past the last
    // page. Pages count from zero, so an unlabelled page 4 reads "5".
    if (!node.page || *node.page >= pages.size()) return {};
    const std::string& label = pages[*node.page].label;
    return label.empty() ? std::to_string(*node.page + 1) : label;
}

// The title field of a rename in progress, in place of the row. It takes the focus on its first
// frame; Escape cancels, and losing the focus (Enter or a click elsewhere) commits.
void bookmark_rename_field(const BookmarkNode& node, float indent, BookmarkRowContext& context) {
    BookmarkRename& rename = *context.rename;
    ImGui::Dummy(ImVec2(std::round(indent * 32) / 32, 0));
    ImGui::SameLine(0, 0);
    const theme::Palette colours = theme::palette();
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    // Three style variables are pushed in all, matching the PopStyleVar(3) after the field. The
    // vertical padding fills the height around the text: with a 14 unit font it is (30 - 14) / 2 =
    // 8 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    // The field is as high as a row's interactive controls.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x,
                               std::max(0.0f, (bookmark_rename_height - ImGui::GetFontSize()) / 2)));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(theme::packed(colours.border)));
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x - 8));
    const ImGuiID id = ImGui::GetID("##rename");
    // Read before the field is drawn, to tell whether it already had the keyboard. The id has to
    // come from the same string and ID scope as the field below.
    const bool focused = ImGui::GetActiveID() == id;
    widgets::input_text("##rename", rename.text);
    const bool lost = ImGui::IsItemDeactivated();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    // The offset -1 aims at the field just drawn. The request repeats until the field is active,
    // but not in the frame where it lost the focus, which would pull the focus back and keep the
    // rename from ending.
    if (!focused && !lost) ImGui::SetKeyboardFocusHere(-1);
    // Tested before the loss of focus, because Escape deactivates the field as well and the edit
    // would otherwise be committed.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        context.rename.reset();
        return;
    }
    if (!lost) return;
    // Text and path are moved out first: the reset destroys the object that `rename` refers to.
    std::string text = std::move(rename.text);
    const BookmarkPath path = std::move(rename.path);
    context.rename.reset();
    // An empty or unchanged title ends the rename without a request.
    if (!text.empty() && text != node.title) {
        context.request = bookmark_request::Rename{std::move(text), path};
    }
}

// The row's context menu, open after a secondary click on it.
void bookmark_row_menu(const BookmarkPath& path, std::uint64_t sibling_count,
                       BookmarkRowContext& context) {
    bool open = false;
    {
        // The padding is needed only while the popup's window begins, so its scope closes before
        // the entries are drawn.
        const menus::MenuPadding padding;
        open = ImGui::BeginPopup("##bookmark_menu");
    }
    // EndPopup may be called only after a BeginPopup that returned true.
    if (!open) return;
    const menus::MenuSpacing spacing;
    std::vector<BookmarkMenuEntry> entries =
        bookmark_menu_entries(path, context.current_page, sibling_count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].separator_before) ImGui::Separator();
        // The index after ## keeps entries with equal labels apart in ImGui.
        const std::string label = entries[i].label + "##" + std::to_string(i);
        if (widgets::menu_item(label.c_str(), nullptr, false, entries[i].enabled)) {
            context.request = std::move(entries[i].request);
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndPopup();
}

// Draws one row, then its children if it is open. `path` must not be empty, since its length less
// one gives the depth, and it is the same again on return. Children are visited even when the row
// itself is scrolled out of view.
void bookmark_row(const BookmarkNode& node, BookmarkPath& path, std::uint64_t sibling_count,
                  BookmarkRowContext& context) {
    // A row the search leaves out takes its whole branch with it, so a match deeper down shows
    // only if its ancestors are in the set too.
    if (context.search && !context.search->contains(path)) return;
    // The options menu's level is stored even while a query holds every shown row open.
    const bool stored_open =
        bookmark_row_open(context.open, path, node.open_in_file, context.expand_level);
    const bool open = context.search != nullptr || stored_open;
    const float indent = static_cast<float>(path.size() - 1) * bookmark_indent_step;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);

    ImFont* title_font = theme::font(theme::FontFamily::Proportional, bookmark_title_points);
    ImFont* label_font = theme::font(theme::FontFamily::Proportional, bookmark_label_points);
    const std::string label = bookmark_page_label(node, context.pages);
    const float label_width =
        label.empty() ? 0 : label_font->CalcTextSizeA(bookmark_label_points, FLT_MAX, 0, label.c_str()).x;
    // The title gets what the indent, the chevron's 20 units, the page label and a gap of 12 leave
    // over. With width 300, indent 16 and a label 20 wide that is 232; deep rows stop shrinking at
    // 60.
    const float wrap = std::max(bookmark_title_min_wrap, width - indent - 20 - label_width - 12);
    const std::string& title = node.title;
    const float title_height =
        title_font->CalcTextSizeA(bookmark_title_points, FLT_MAX, wrap, title.c_str()).y;
    // One line of 13 plus 12 of padding makes 25, raised to the minimum 28; two lines make 38.
    const ImVec2 size(width, std::max(title_height + 12, bookmark_row_min_height));

    // Comes before the visibility test, so the field is still submitted, and keeps its focus, when
    // its row is scrolled away.
    if (context.rename && context.rename->path == path) {
        bookmark_rename_field(node, indent, context);
    } else if (!ImGui::IsRectVisible(size)) {
        // Out of view: keep the room, skip the painting.
        ImGui::Dummy(size);
    } else {
        const ImGuiID id = ImGui::GetID("##row");
        // The chevron drawn over the row takes the pointer while it is over it.
        bool clicked = ImGui::InvisibleButton("##row", size, ImGuiButtonFlags_AllowItemOverlap);
        ImGui::SetItemAllowOverlap();
        // The driver is asked first, so the call is made whether or not the pointer clicked.
        clicked = widgets::driver_clicked(id) || clicked;
        const bool hovered = ImGui::IsItemHovered();
        const theme::Interaction feedback = theme::interaction_animation(id, hovered, ImGui::IsItemActive());
        WidgetNode row;
        row.id = id;
        row.role = "ListItem";
        row.label = title;
        if (!label.empty()) row.value = label;
        if (!node.children.empty()) row.toggled = open ? Toggled::True : Toggled::False;
        row.clickable = true;
        widgets::record_last_item(std::move(row), false);
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // A bookmark without a page leaves both navigation values as they were.
        if (clicked && node.page) {
            context.navigate_page = *node.page;
            context.navigate_view = node.view;
        }
        // The first click of the pair has already navigated by the time the second one starts the
        // rename.
        if (context.editable && hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            context.request = bookmark_request::StartRename{path};
        }
        if (context.editable && hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
            ImGui::OpenPopup("##bookmark_menu");
        }

        const theme::Palette colours = theme::palette();
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const theme::Color fill =
            frame::mix(frame::fade(colours.hover_bg, feedback.hover), colours.pressed_bg, feedback.press);
        if (fill.a > 0) {
            painter.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                                  theme::packed(frame::straight(fill)), 6);
        }
        // The wrap width is the one used for measuring, so the text fits the height reserved for
        // the row.
        painter.AddText(title_font, bookmark_title_points, ImVec2(at.x + indent + 20, at.y + 6),
                        theme::packed(colours.text), title.c_str(), nullptr, wrap);
        if (!label.empty()) {
            const float label_height =
                label_font->CalcTextSizeA(bookmark_label_points, FLT_MAX, 0, label.c_str()).y;
            // Centred 14 units down, half the minimum height, so the label stays beside the first
            // line of a wrapped title.
            painter.AddText(label_font, bookmark_label_points,
                            ImVec2(at.x + size.x - 6 - label_width, at.y + 14 - label_height / 2),
                            theme::packed(colours.text_muted), label.c_str());
        }
        if (!node.children.empty()) {
            // While a query runs every shown row is open: the chevron shows it but does not react.
            const ImVec2 after = ImGui::GetCursorScreenPos();
            if (tree_chevron(ImVec2(at.x + indent, at.y + 6), open, title, tree_chevron_side,
                             context.search == nullptr)) {
                // `open` keeps its old value for the rest of this call, so the children appear or
                // vanish in the next frame.
                context.open[path] = !open;
            }
            // The chevron was placed inside the row; the next row has to start below the row, not
            // below the chevron.
            ImGui::SetCursorScreenPos(after);
        }
    }

    // Runs for rows out of view too, since ImGui closes a popup that is not submitted in a frame.
    // It must stay in the ID scope where OpenPopup was called, before any child pushes its own.
    if (context.editable) bookmark_row_menu(path, sibling_count, context);

    if (!open) return;
    for (std::size_t j = 0; j < node.children.size(); ++j) {
        ImGui::PushID(static_cast<int>(j));
        path.push_back(j);
        bookmark_row(node.children[j], path, node.children.size(), context);
        path.pop_back();
        ImGui::PopID();
    }
}

}  // namespace

void bookmark_rows(std::span<const BookmarkNode> nodes, BookmarkRowContext& context) {
    BookmarkPath path;
    // Without spacing the rows touch, leaving no gaps that react to nothing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        // Resets the path to a single index, which gives top-level rows an indent of zero.
        path.assign(1, i);
        bookmark_row(nodes[i], path, nodes.size(), context);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

void bookmark_search_row(std::string& text) {
    const std::string_view name = i18n::tr("Search");
    ImGui::AlignTextToFramePadding();
    widgets::label(name);
    ImGui::SameLine();
    // Leaves room for the 26 unit button and the gap before it: 300 available with a spacing of 8
    // gives a field of 266.
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x - 26 -
                                               ImGui::GetStyle().ItemSpacing.x));
    widgets::text_field("##bookmark-search", name, text);
    ImGui::SameLine();
    if (icons::icon_button("bookmark-search-clear", "x", 26, i18n::tr("Clear"))) text.clear();
}

}  // namespace folionix::ui::panels
