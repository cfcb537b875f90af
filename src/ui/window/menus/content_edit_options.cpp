/*
 * Draws the options for editing page content and picks which set to show from what is being worked
 * on. An open paragraph comes first, then the no-document case, then a selected added picture, and
 * last the text box rows. Paragraph rows write straight into the tab's edit state, while picture
 * rows gather their input over the frame and end in at most one picture edit. Font choices are
 * noted while the font popup is drawn and carried out after it has been closed.
 */
#include "ui/window/menus/content_edit_options.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "i18n/interface_labels.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "ui/panels/content_edit_rules.hpp"
#include "ui/panels/font_choice_lists.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/colour_swatches.hpp"
#include "ui/widgets/font_lists.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/text_box_format_rows.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/format_text_section.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/font_discovery.hpp"

namespace folionix::ui::menus {

namespace {

constexpr float font_box_width = 210;
constexpr float line_spacing_width = 110;
constexpr float font_list_height = 320;

// A label that wraps at the panel's edge, in the current text colour.
void plain_label(std::string_view text) {
    // A wrap position of 0 means the right edge of the content area; the push must be matched by
    // the pop below.
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
}

void muted_label(std::string_view text, theme::Color colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(colour)));
    plain_label(text);
    ImGui::PopStyleColor();
}

void section_end() {
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::Separator();
}

// While the Edit tool is on: how many page objects are selected and how to work them.
void selection_summary(AppCore& app, const canvas::TabView* view) {
    if (app.quick_tool.kind != settings::QuickTool::Kind::EditText) return;
    // With no tab open the count is 0, so the hint on how to select is shown.
    const std::size_t selected = view != nullptr ? view->tab.tools.objects.objects.size() : 0;
    if (selected > 0) {
        plain_label(i18n::tr_plural(i18n::current_language(), selected, "{n} object selected",
                                    "{n} objects selected"));
        plain_label(i18n::tr("Drag the selection to move it. Esc clears the selection."));
    } else {
        plain_label(
            i18n::tr("Shift-click to select several objects. Drag empty space to select an area."));
    }
    ImGui::Dummy(ImVec2(0, 6));
}

// What the font box's popup asked for besides a page font.
struct FontRequest {
    bool load_file = false;
    std::optional<std::filesystem::path> installed;
};

// The installed families whose names hold the search text; none listed before the discovery
// has finished.
void installed_font_rows(AppCore& app, FontRequest& request) {
    const auto found = fonts::system_font_families(window_repaint(app));
    if (!found) return;
    // Kept in the toolkit's memory under the popup's id, so it survives closing the popup.
    static std::string search;
    // The field fills the menu's width and carries no label beside it: a label past a field
    // that fills the menu widens the menu on every frame.
    ImGui::SetNextItemWidth(-FLT_MIN);
    widgets::input_text("##font-search", search, 0, i18n::tr("Search fonts…").data());
    // The search text is lowered once, and the same text serves both the count below and the list
    // itself. The two must match, or the child's height would not fit its rows.
    const std::string lowered = i18n::unicode_lower(search);
    const std::vector<widgets::InstalledFont> listed = panels::installed_family_entries(*found);
    const std::vector<std::size_t> shown = widgets::listed_fonts(listed, lowered);
    const float row = ImGui::GetTextLineHeightWithSpacing();
    // The list grows with its matches up to the cap. With rows of 20, 3 matches give 68 and 30
    // matches give 608, cut to 320. No match gives 8, which the call below raises to one row of
    // 20.
    const float height = std::min(font_list_height, row * static_cast<float>(shown.size()) + 8);
    if (widgets::begin_child("##installed-fonts", ImVec2(0, std::max(height, row)))) {
        std::optional<widgets::FontSelection> selection;
        widgets::preview_font_list(listed, lowered, selection);
        if (selection) request.installed = selection->path;
    }
    // The child is ended whether or not begin_child returned true, as the toolkit requires; this
    // differs from combos and menus.
    widgets::end_child();
}

// The font box: keep the source font, one of the page's fonts, a font file or an installed font.
bool document_font_menu(AppCore& app, std::string& font_key,
                        std::span<const edit::DocumentFont> page_fonts, FontRequest& request) {
    bool changed = false;
    // An empty font key stands for keeping the source font. Clicking the entry that is already
    // chosen does not count as a change, here or in the page fonts below.
    if (widgets::selectable(i18n::tr("Keep source font").data(), font_key.empty()) &&
        !font_key.empty()) {
        font_key.clear();
        changed = true;
    }
    for (const edit::DocumentFont& font : page_fonts) {
        if (!panels::offered_page_font(font)) continue;
        // The resource name after ## keeps two fonts of the same name apart as rows, and it is
        // also the value stored as the font key.
        const std::string label = font.name + "##" + font.resource_name;
        if (widgets::selectable(label.c_str(), font_key == font.resource_name) &&
            font_key != font.resource_name) {
            font_key = font.resource_name;
            changed = true;
        }
    }
    ImGui::Separator();
    if (widgets::button(i18n::tr("Load font file…").data())) request.load_file = true;
    installed_font_rows(app, request);
    return changed;
}

// The page's fonts the box offers, read again only when the document changed.
const std::vector<edit::DocumentFont>& paragraph_page_fonts(canvas::EditState& editing,
                                                            const engine::OpenDocument* doc) {
    // The 1 is added so that 0 can stand for no document: a document at revision 0 is remembered
    // as 1 and is not mistaken for none.
    const std::uint64_t revision = doc != nullptr ? doc->revision() + 1 : 0;
    if (editing.page_fonts_revision != revision) {
        // The revision is stored before the read. If the read fails, the list stays empty and is
        // not tried again on each frame, but only once the revision differs.
        editing.page_fonts_revision = revision;
        editing.page_fonts.clear();
        if (doc != nullptr && doc->document) {
            if (auto read = edit::document_fonts(*doc->document, editing.page))
                editing.page_fonts = std::move(*read);
        }
    }
    return editing.page_fonts;
}

void start_font_file_pick(AppCore& app, std::uint64_t page) {
    jobs::DialogRequest request;
    request.filters.push_back({std::string(i18n::tr("TrueType / OpenType font")), {"ttf", "otf"}});
    // The page goes along with the request so that the font picked can be matched to the page
    // being edited. An installed font is applied with the same purpose and page, without the
    // dialog.
    files::pick_files_for(app.whole(), files::PickPurpose::Font, page, std::move(request), false);
}

void underline_spacing_row(text_format::ParagraphOptions& options) {
    if (icons::icon_button("paragraph-underline", "underline", 26, i18n::tr("Underline"),
                           options.underline)) {
        options.underline = !options.underline;
    }
    ImGui::SameLine();
    const bool open = widgets::begin_combo("##line-spacing", i18n::tr("Line spacing"),
                                           panels::line_spacing_text(options.line_spacing),
                                           line_spacing_width);
    if (!open)
        return;
    for (const double spacing : panels::line_spacing_choices) {
        const std::string label = panels::line_spacing_text(spacing) + "##line-spacing-entry";
        // The comparison is exact, which suits values that came from this list. A spacing that is
        // not among the choices leaves no entry marked, though the box still shows it.
        if (widgets::selectable(label.c_str(), options.line_spacing == spacing))
            options.line_spacing = spacing;
    }
    widgets::end_combo();
}

void number_row(const char* id, std::string_view name, double& value, float speed, float min,
                float max, const char* format) {
    ImGui::AlignTextToFramePadding();
    widgets::label(name);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    // The control works on a float copy, and the double is written only when a change is reported.
    // Otherwise merely drawing the row would round the stored value: 0.1 would come back as about
    // 0.1000000015.
    float shown = static_cast<float>(value);
    if (widgets::drag_float(id, name, shown, speed, min, max, format)) value = shown;
}

void character_spacing_row(double& spacing) {
    number_row("##character-spacing", i18n::tr("Character spacing"), spacing, 0.1f, -5, 50,
               "%.1f pt");
}

void horizontal_scale_row(double& scale) {
    // The value is held as a percentage, so 100 is shown as "100 %"; the doubled sign in the
    // format prints a single one.
    number_row("##horizontal-scale", i18n::tr("Horizontal scale"), scale, 1, 10, 400, "%.0f %%");
}

// The paragraph's options. They change the paragraph being retyped, whose text box keeps the
// paragraph open while these rows are used; the whole lot is one edit when it is committed.
void paragraph_options(AppCore& app, swatches::CommentBarRecord& comment_bar, canvas::TabView& view,
                       const engine::OpenDocument* doc) {
    // The caller must have checked that the tab has an open text edit, since it is dereferenced
    // here unchecked. The document may be null, in which case the page font list is empty.
    canvas::EditState& editing = *view.text_edit;
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const std::vector<edit::DocumentFont>& page_fonts = paragraph_page_fonts(editing, doc);
    std::optional<std::string_view> source_font;
    // The source font's name is a view into the edit's source block, used only for the text in the
    // closed box.
    if (editing.source) source_font = editing.source->block.font_name;
    const std::string shown = panels::paragraph_font_name(editing.font_key, page_fonts, source_font);
    FontRequest request;
    if (widgets::begin_combo("##quib-unified-font", i18n::tr("Font"), shown, font_box_width)) {
        document_font_menu(app, editing.font_key, page_fonts, request);
        widgets::end_combo();
    }
    // Both font requests leave before the remaining rows are drawn, so for that frame the options
    // area keeps its earlier value.
    if (request.load_file) {
        start_font_file_pick(app, editing.page);
        return;
    }
    if (request.installed) {
        files::apply_picked_files(app.whole(), files::PickPurpose::Font, editing.page,
                                  {*request.installed});
        return;
    }

    // The shared format section works on an added item's look, so the paragraph's style is copied
    // into one and the changes are copied back. The family is not copied back; the font is chosen
    // through the font key above.
    engine::AddedItemSpec look;
    look.size = editing.style.size;
    look.colour = editing.style.colour;
    look.bold = editing.style.bold;
    look.italic = editing.style.italic;
    look.family = editing.style.family;
    look.alignment = canvas::shown_alignment(editing);
    if (const auto changed = content::format_text_section(
            look, theme::packed(theme::palette().text_muted), false, comment_bar.recent_colours,
            window_repaint(app))) {
        editing.style.size = changed->size;
        editing.style.colour = changed->colour;
        editing.style.bold = changed->bold;
        editing.style.italic = changed->italic;
        // Alignment is stored only when it differs from the one shown. A change of size alone
        // therefore leaves the paragraph's own alignment setting as it was.
        if (changed->alignment != look.alignment) editing.alignment = changed->alignment;
    }
    underline_spacing_row(editing.options);
    character_spacing_row(editing.options.char_spacing);
    horizontal_scale_row(editing.options.horizontal_scale);
    // The last row has ended, so the cursor is back at the left edge and the available width spans
    // the whole row. The bottom is that of the last item drawn, which must therefore be read
    // before the section's end adds its gap and line.
    const ImVec2 bottom_right(top_left.x + ImGui::GetContentRegionAvail().x, ImGui::GetItemRectMax().y);
    // Stored as left, top, right, bottom in screen coordinates.
    editing.options_area = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    section_end();
}

// The four crop fields; each keeps its dragged value in the toolkit's memory until the drag
// ends, so a drag makes one change when it is released.
std::optional<std::array<float, 4>> image_crop_row(const edit::AddedPicture& picture) {
    static constexpr std::array<const char*, 4> sides = {"L", "B", "R", "T"};
    // The percentages come in the same order as the side labels; the two arrays are paired by
    // index.
    const std::array<float, 4> stored = panels::crop_percents(picture);
    std::array<float, 4> fields = stored;
    bool done = false;
    ImGuiStorage* memory = ImGui::GetStateStorage();
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // The loop index goes into the id, so the four fields can share the names below without
        // sharing state.
        ImGui::PushID(static_cast<int>(i));
        ImGui::AlignTextToFramePadding();
        widgets::label(sides[i]);
        ImGui::SameLine(0, 3);
        const ImGuiID field = ImGui::GetID("##crop");
        // The pointer is used within this pass of the loop only, because adding another key may
        // move the storage.
        float* value = memory->GetFloatRef(ImGui::GetID("crop-value"), stored[i]);
        // A field that is not being used is reset to the picture's own value, so changes made
        // elsewhere show up. During a drag from 10 to 25 the memory holds 25 while the picture
        // still has 10.
        if (ImGui::GetActiveID() != field) *value = stored[i];
        ImGui::SetNextItemWidth(44);
        const bool changed = widgets::drag_float("##crop", sides[i], *value, 0.5f, 0,
                                                 panels::crop_percent_max, "%.0f%%");
        // The first test catches the end of a drag or of typing. The second catches a change
        // reported while the field is not active, which would have no release to wait for.
        if (ImGui::IsItemDeactivatedAfterEdit() || (changed && !ImGui::IsItemActive())) done = true;
        fields[i] = *value;
        ImGui::PopID();
    }
    if (!done) return std::nullopt;
    // All four values are returned, not just the one that changed. With 10, 0, 0, 0 stored and the
    // second field dragged to 5, the result is 10, 5, 0, 0.
    return fields;
}

// The selection is a page and an item index. Null is returned when nothing is selected, when the
// page has no entry or when no item has that index. The pointer leads into the tab's own list and
// holds only while that list is unchanged.
const edit::AddedItem* selected_added_item(canvas::TabView& view) {
    const canvas::CanvasTools& tools = view.tab.tools;
    if (!tools.text_boxes.selected) return nullptr;
    const auto page = tools.added_items.find(tools.text_boxes.selected->first);
    if (page == tools.added_items.end()) return nullptr;
    // The index is matched against the one each entry carries, not its position in the list.
    for (const canvas::PageAddedItem& entry : page->second)
        if (entry.index == tools.text_boxes.selected->second) return &entry.item;
    return nullptr;
}

// Turning, flipping and replacing an added picture: the new geometry a button asks for, or
// the replacement.
void image_transform_row(const edit::AddedPicture& picture,
                         std::optional<engine::PictureGeometry>& turned, bool& replace) {
    struct Button {
        std::string_view icon;
        std::string_view tooltip;
        std::optional<panels::PictureAction> action;  // none: replace the picture
    };
    static constexpr std::array<Button, 5> buttons{{
        {"rotate-ccw", "Rotate counterclockwise", panels::PictureAction::RotateCounterClockwise},
        {"rotate-cw", "Rotate clockwise", panels::PictureAction::RotateClockwise},
        {"flip-vertical-2", "Flip horizontal", panels::PictureAction::FlipHorizontal},
        {"flip-horizontal-2", "Flip vertical", panels::PictureAction::FlipVertical},
        {"replace", "Replace image", std::nullopt},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // The untranslated tooltip is passed as the button's name as well, so that name stays the
        // same in each language.
        if (!icons::icon_button(buttons[i].tooltip, buttons[i].icon, 28, i18n::tr(buttons[i].tooltip)))
            continue;
        // The new geometry is only computed here; the picture itself is not touched until the
        // caller applies the outcome.
        if (buttons[i].action)
            turned = panels::transformed_picture(picture, *buttons[i].action);
        else
            replace = true;
    }
}

void picture_options(AppCore& app, std::uint64_t page, std::uint64_t index,
                     const edit::AddedPicture& picture) {
    widgets::section_heading("Edit image");
    std::optional<engine::PictureGeometry> turned;
    bool replace = false;
    image_transform_row(picture, turned, replace);
    muted_label(i18n::tr("Crop (% trimmed from each side)"), theme::palette().text_secondary);
    const std::optional<std::array<float, 4>> fields = image_crop_row(picture);
    // Crop, turn and replacement are weighed together, so the frame yields at most one geometry
    // change.
    const panels::PictureOutcome outcome =
        panels::picture_outcome(picture, fields, turned, replace);
    if (outcome.replace) pickers::pick_item_replacement(app, page, index);
    // The change and the replacement are tested separately; an outcome with neither leaves the
    // document alone.
    if (outcome.change)
        editing::apply_edit(
            app, engine::EditOp{engine::EditOp::EditAddedItem{*outcome.change, page, index}});
    section_end();
}

}  // namespace

void content_edit_options(AppCore& app, swatches::CommentBarRecord& comment_bar) {
    // The active tab's index is checked against the list, so an index past the end is treated like
    // no tab.
    const bool has_tab = app.active_tab && *app.active_tab < app.tabs.size();
    canvas::TabView* view = has_tab ? &canvas::tab_view_for(app, *app.active_tab) : nullptr;
    selection_summary(app, view);
    const engine::OpenDocument* doc = view != nullptr ? app.current_document() : nullptr;
    // The open paragraph is tested before the document and the selection, so its rows stay in
    // place while it is being retyped.
    if (view != nullptr && view->text_edit) {
        paragraph_options(app, comment_bar, *view, doc);
        return;
    }
    // This also covers a tab that has no document. Past this point the document is set, which
    // means the view is too, and it can be dereferenced without a further check.
    if (doc == nullptr) {
        // The look new text boxes get is the application's, shown with no document too.
        pickers::new_box_format_rows(app.quick_tool, app.new_text_box_style,
                                     comment_bar.recent_colours, window_repaint(app));
        return;
    }
    if (const edit::AddedItem* item = selected_added_item(*view)) {
        if (const auto* picture = std::get_if<edit::AddedPicture>(item)) {
            // The page and index are copied out of the selection, so they stay valid if the edit
            // clears or moves it.
            const auto [page, index] = *view->tab.tools.text_boxes.selected;
            picture_options(app, page, index, *picture);
            return;
        }
    }
    // The selected text box's look, the box being typed and the look new boxes get.
    pickers::text_box_format_rows(view->tab, app.quick_tool, app.new_text_box_style,
                                  comment_bar.recent_colours, window_repaint(app));
}

}  // namespace folionix::ui::menus
