#include "ui/window/docking/side_panel_contents.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "cos/text_string.hpp"
#include "forms/field_list.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "organize/embedded_files.hpp"
#include "organize/object_store.hpp"
#include "render/search_fold.hpp"
#include "sign/pdf/pdf_date.hpp"
#include "ui/files/attachments.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/side_panel_button.hpp"
#include "ui/panels/panel_permissions.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/bookmark_requests.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/dialogs/document/certificate_actions.hpp"
#include "ui/window/dialogs/document/snapshot_tabs.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/docking/checker_page.hpp"
#include "ui/window/docking/comments_panel.hpp"
#include "ui/window/docking/fields_panel.hpp"
#include "ui/window/docking/panel_requests.hpp"
#include "ui/window/docking/tags_panel.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame/quick_actions.hpp"
#include "ui/window/menus/attachment_rows.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/page_view/bars/bookmark_options_menu.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/bookmark_rows.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/small_rows.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::panels {

namespace {

// The host's frame: its inner margins, in points.
constexpr float frame_left = 14;
constexpr float frame_right = 12;
constexpr float frame_top = 12;
constexpr float frame_bottom = 8;


// Paints the icon when the built-in set has it; the set's stand-in square would read as a check
// box in these lists, so a missing icon leaves its place empty.
bool paint_panel_icon(ImVec2 min, ImVec2 max, std::string_view name, float side, ImU32 tint) {
    if (!icons::icon_set().icons.contains(std::string(name))) return false;
    icons::paint_icon(*ImGui::GetWindowDrawList(), min, max, name, side, tint);
    return true;
}

}  // namespace

bool side_panel_row(const std::string& id, float height, bool selected, std::optional<bool> on) {
    return widgets::selectable(id.c_str(), selected, 0, ImVec2(0, height), 0, "ListItem", on);
}

void empty_notice(std::string_view icon, std::string_view text, float space_above,
                  float icon_side, float below_icon) {
    const theme::Palette p = theme::palette();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 top = ImGui::GetCursorScreenPos();
    // An icon the set lacks shows as the set's square, so the notice keeps its shape.
    const std::string shown =
        icons::icon_set().icons.contains(std::string(icon)) ? std::string(icon) : "square";
    const ImVec2 icon_min(top.x + std::max(0.0f, (width - icon_side) / 2), top.y + space_above);
    ImGui::SetCursorScreenPos(icon_min);
    ImGui::Dummy(ImVec2(icon_side, icon_side));
    icons::paint_icon(*ImGui::GetWindowDrawList(), icon_min,
                      ImVec2(icon_min.x + icon_side, icon_min.y + icon_side), shown, icon_side,
                      theme::packed(p.text_muted));
    WidgetNode image;
    image.id = ImGui::GetID("##empty-panel-icon");
    image.role = "Image";
    image.label = shown;
    widgets::record_last_item(std::move(image), false);
    ImGui::SetCursorScreenPos(ImVec2(top.x, icon_min.y + icon_side + below_icon));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    const float text_width = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    if (text_width < width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - text_width) / 2);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(p.text_secondary)));
    widgets::label(text);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
}

void empty_state(std::string_view icon, std::string_view text, float space_above) {
    empty_notice(icon, text, space_above, 36, 8);
}

namespace {

// An outline of up to this many bookmarks is read in the frame that needs it (a few
// milliseconds); a longer one on a worker.
constexpr std::uint64_t bookmarks_read_in_frame = 500;

// Reads the document's bookmarks as it stands: at once when the outline is short, else on a
// worker, the rows shown before staying until that reading arrives.
void read_bookmarks_of(App& app, widgets::BookmarksPanelTab& panel, const engine::OpenDocument& doc) {
    panels::BookmarkList read =
        doc.document ? read_bookmarks(*doc.document, bookmarks_read_in_frame) : panels::BookmarkList{};
    if (read.more && panel.reading.start(*doc.document, doc.revision(), app.wake)) {
        // Before the first whole reading there are no rows to keep: the first bookmarks show.
        if (!panel.read_at) panel.tree = std::move(read.tree);
        return;
    }
    if (read.more) read = read_bookmarks(*doc.document);  // no thread to be had
    panel.tree = std::move(read.tree);
    panel.cut = read.cut;
    panel.read_at = doc.revision();
}

}  // namespace

// The document's bookmarks as the panel lists them. Trees of closed documents go, with the
// readings under way of them; a document's tree is read again only when it changed, and one
// reading at a time.
widgets::BookmarksPanelTab& bookmarks_of(App& app, const engine::OpenDocument& doc) {
    std::erase_if(app.side_panels.bookmarks,
                  [&](const auto& entry) { return app.engine.find(entry.first) == nullptr; });
    widgets::BookmarksPanelTab& panel = app.side_panels.bookmarks[doc.id];
    if (auto arrived = panel.reading.take()) {
        panel.tree = std::move(arrived->list.tree);
        panel.cut = arrived->list.cut;
        panel.read_at = arrived->revision;
    }
    if (panel.read_at != doc.revision() && !panel.reading.under_way()) read_bookmarks_of(app, panel, doc);
    return panel;
}

void bookmarks_panel(PanelContext& context) {
    App& app = context.app;
    const engine::OpenDocument& doc = context.document;
    widgets::BookmarksPanelTab& panel = bookmarks_of(app, doc);
    if (panel.tree.empty()) {
        empty_state("bookmark", i18n::tr("This document has no bookmarks."));
        return;
    }
    // Only a query filters the rows.
    const bool filtering = !context.bookmark_query.empty();
    if (filtering && context.expanded_bookmarks.empty()) widgets::label(i18n::tr("No matches."));
    // The menu was drawn above, so its expand request applies to the rows of this same frame.
    const std::uint64_t current_page =
        app.active_tab && *app.active_tab < app.tabs.size() ? app.tabs[*app.active_tab].current_page : 0;
    std::optional<std::uint64_t> page;
    std::optional<DestinationView> view;
    BookmarkRowContext rows{context.bookmark_expand_level,
                            panel.open,
                            page,
                            view,
                            doc.pages,
                            context.editable,
                            current_page,
                            context.bookmark_rename,
                            context.bookmark_request,
                            filtering ? &context.expanded_bookmarks : nullptr};
    bookmark_rows(panel.tree, rows);
    if (page && view) {
        context.navigation = navigation::Destination{*view, *page};
    } else if (page) {
        context.navigation = navigation::Page{*page};
    }
    if (panel.cut) {
        ImGui::PushTextWrapPos(0);
        widgets::label(i18n::tr("Some bookmarks are not shown here: the panel lists a limited "
                                "number, nested a limited depth."));
        ImGui::PopTextWrapPos();
    }
}

void layers_panel(const engine::OpenDocument& doc, std::optional<LayerToggle>& toggle) {
    // The session's list is the report's layers stage, read at once since the renderer needs
    // it; whether a layer shows is the user's choice, kept there.
    const std::vector<engine::Layer>& layers = doc.layer_set.layers;
    if (layers.empty()) {
        empty_state("layers", i18n::tr("This document has no layers."));
        return;
    }
    const theme::Palette p = theme::palette();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const engine::Layer& layer = layers[i];
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        ImGui::PushID(static_cast<int>(i));
        const std::string hover(i18n::tr(layer.visible ? "Hide layer" : "Show layer"));
        // The row's label is its name for automation; the drawn name is elided below. The
        // toolkit's own row fills are hidden: the row eases into its hover and press fills.
        const std::string row_label = layer.name + "##layer";
        const ImGuiID row_id = ImGui::GetID(row_label.c_str());
        for (const ImGuiCol hidden : {ImGuiCol_Text, ImGuiCol_Header, ImGuiCol_HeaderHovered,
                                      ImGuiCol_HeaderActive})
            ImGui::PushStyleColor(hidden, ImVec4(0, 0, 0, 0));
        const bool toggled = side_panel_row(row_label, 32, false, layer.visible);
        ImGui::PopStyleColor(4);
        const bool held = ImGui::IsItemActive();
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const theme::Interaction f =
            theme::interaction_animation(row_id, held || ImGui::IsItemHovered(), held);
        const theme::Color fill =
            frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
        if (fill.a > 0)
            ImGui::GetWindowDrawList()->AddRectFilled(
                at, ImVec2(at.x + width, at.y + 32), theme::packed(frame::straight(fill)), 6);
        if (toggled) toggle = LayerToggle{i, !layer.visible};
        if (ImGui::IsItemHovered())
            widgets::tooltip(hover);
        ImGui::PopID();
        // The eye keeps the icon colour either way: its shape tells the state, the name's
        // colour repeats it.
        const ImU32 colour = theme::packed(layer.visible ? p.text : p.text_muted);
        const ImU32 eye = theme::packed(p.icon);
        if (!paint_panel_icon(ImVec2(at.x + 4, at.y + 7), ImVec2(at.x + 22, at.y + 25),
                              layer.visible ? "eye" : "eye-off", 16, eye)) {
            // Without the eye icons a dot tells the state: filled while the layer shows.
            const ImVec2 dot(at.x + 13, at.y + 16);
            if (layer.visible) {
                ImGui::GetWindowDrawList()->AddCircleFilled(dot, 5, eye);
            } else {
                ImGui::GetWindowDrawList()->AddCircle(dot, 5, eye, 0, 1.5f);
            }
        }
        const float room = std::max(0.0f, width - 40);
        std::string name = layer.name;
        while (!name.empty() && ImGui::CalcTextSize(name.c_str()).x > room) {
            name.pop_back();
            while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
                name.pop_back();
            if (name.empty()) break;
            if (ImGui::CalcTextSize((name + "…").c_str()).x <= room) {
                name += "…";
                break;
            }
        }
        const float text_height = ImGui::GetTextLineHeight();
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 32, at.y + (32 - text_height) / 2),
                                            colour, name.c_str());
    }
}

void attachments_panel(App& app, const engine::OpenDocument& doc,
                       const std::shared_ptr<const render::inspect::StructureReport>& report,
                       std::optional<attachments::AttachmentAction>& action) {
    // A large document's report is read on a thread: until it is there, saying there are no
    // attachments would be a guess.
    if (doc.document && !report && doc.report_under_way()) {
        empty_state("paperclip", i18n::tr("Reading attachments…"));
        return;
    }
    if (!doc.document || !report || report->attachments.empty()) {
        empty_state("paperclip", i18n::tr("This document has no attachments."));
        return;
    }
    attachments::attachments_list(app, app.side_panels, doc, action);
}

bool draws_side_panel(settings::SidePanel) { return true; }

namespace {

// The header's title: the page's name, but the checker's page is named for the checker.
std::string page_title(settings::SidePanel page) {
    if (page == settings::SidePanel::Accessibility) return std::string(i18n::tr("Accessibility Checker"));
    return std::string(i18n::tr(widgets::side_panel_label(page)));
}

// The count beside the title, for the pages that show one.
std::optional<std::uint64_t> page_count_shown(App& app, settings::SidePanel page,
                                              const engine::OpenDocument& doc,
                                              const render::inspect::StructureReport* report) {
    using enum settings::SidePanel;
    switch (page) {
        case Comments: {
            const CommentsPageData comments = comments_page_data(app, app.side_panels, doc);
            if (comments.reading) return std::nullopt;
            return comments::header_count(comments.table.comments);
        }
        case Pages: return doc.page_count();
        case Fields:
            if (!doc.document) return std::nullopt;
            if (report != nullptr) return report->fields.size();
            return std::nullopt;
        case Layers:
            if (!doc.document) return std::nullopt;
            return doc.layer_set.layers.size();
        case Attachments:
            if (!doc.document) return std::nullopt;
            if (report != nullptr) return report->attachments.size();
            return std::nullopt;
        case Signatures:
            // The signed fields; a time stamp found outside the fields is listed, not counted.
            return static_cast<std::uint64_t>(
                std::ranges::count_if(doc.signatures, &engine::SignatureRecord::is_signed));
        case Compare:
            // Another document's comparison is not this page's: its body says so instead.
            if (app.compare && app.compare->new_document == doc.id) return app.compare->changes.size();
            return std::nullopt;
        default: return std::nullopt;
    }
}

// Beside the Pages title: how many pages are selected, once there is more than one.
void pages_selected_note(const App& app, float top) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr || tab->selection.size() < 2) return;
    ImGui::SameLine(0, 8);
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 12));
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().accent_text)));
    ImGui::SetCursorPosY(top + 3);
    widgets::label(i18n::fill_placeholders(i18n::tr("{n} pages selected"),
                                           {{"n", std::to_string(tab->selection.size())}}));
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// Opens the comments' search field, which then takes the keyboard, or closes it, dropping its text.
void comments_search_toggle(comments::PanelState& state) {
    std::optional<std::string>& search = state.filter.search;
    if (!icons::icon_button("comments-search", "search", 26, i18n::tr("Search comments"),
                            search.has_value()))
        return;
    if (search) {
        search.reset();
    } else {
        search.emplace();
    }
    state.focus_search = true;
}

// The header's buttons at the row's right end, laid from right to left in the order they are
// drawn: Close rightmost, then the comments panel's menus and search left of them, or the
// bookmarks panel's options menu and new-bookmark button.
void side_panel_header_buttons(PanelContext& context, float width, float top) {
    App& app = context.app;
    const settings::SidePanel page = context.page;
    const engine::OpenDocument& doc = context.document;
    const bool bookmarks = page == settings::SidePanel::Bookmarks;
    const bool new_bookmark = bookmarks && panel_editable(doc);
    const BookmarkMenuOffer offer =
        bookmarks ? bookmark_menu_offer(panel_editable(doc), !bookmarks_of(app, doc).tree.empty())
                  : BookmarkMenuOffer{};
    const float buttons = page == settings::SidePanel::Comments
                              ? 4 * 28
                              : 28 * (1 + (offer.any() ? 1 : 0) + (new_bookmark ? 1 : 0));
    const float left = std::max(ImGui::GetCursorPosX(), frame_left + width - buttons);
    const float y = top - 3;
    ImGui::SameLine(left);
    float next = left + buttons - 28;  // the right end's slot, taken first by Close
    ImGui::SetCursorPos(ImVec2(next, y));
    context.header.close_request = icons::icon_button("side-panel-close", "x", 26, i18n::tr("Close"));
    if (page == settings::SidePanel::Comments) {
        const CommentsPageData comments = comments_page_data(app, app.side_panels, doc);
        ImGui::SetCursorPos(ImVec2(left + 28, y));
        context.header.command_request = header_menus(comments, doc.comments_hidden);
        ImGui::SetCursorPos(ImVec2(left, y));
        comments_search_toggle(comments.state);
    }
    if (offer.any()) {
        next -= 28;
        ImGui::SetCursorPos(ImVec2(next, y));
        bookmark_options_button(offer, app.side_panels.bookmark_menu);
        if (std::exchange(app.side_panels.bookmark_menu.from_structure, false))
            context.bookmark_request = bookmark_request::FromStructure{};
    }
    if (new_bookmark) {
        // The panel adds the bookmark itself; the command only lends its shortcut to the tip.
        const std::string tip = i18n::fill_placeholders(
            i18n::tr("New bookmark ({key})"),
            {{"key", commands::shortcut_label_for("bookmark.add").value_or("")}});
        next -= 28;
        ImGui::SetCursorPos(ImVec2(next, y));
        if (icons::icon_button("side-panel-new-bookmark", "bookmark-plus", 26, tip))
            context.bookmark_request = bookmark_request::Add{};
    }
}

// The header row: title, count and selection note, then the header's buttons (the page's own and
// the close button) at the right.
void side_panel_header_title(PanelContext& context, float width) {
    App& app = context.app;
    const settings::SidePanel page = context.page;
    const engine::OpenDocument& doc = context.document;
    const theme::Palette& p = context.palette;
    const float top = ImGui::GetCursorPosY();
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 15.5f));
    widgets::label(page_title(page));
    ImGui::PopFont();
    if (const auto count = page_count_shown(app, page, doc, context.report.get())) {
        ImGui::SameLine(0, 8);
        ImGui::PushFont(theme::font(theme::FontFamily::Medium, 13));
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(p.text_muted)));
        ImGui::SetCursorPosY(top + 2);
        widgets::label(std::to_string(*count));
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
    if (page == settings::SidePanel::Pages) pages_selected_note(app, top);
    side_panel_header_buttons(context, width, top);
    ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), top + 26));
}

// Adds `path` and the path of each bookmark above it.
// The comment the tab has selected, shared with the page view.
std::optional<comments::CommentKey>& current_comment(App& app) {
    return app.tabs[*app.active_tab].selected_comment;
}

}  // namespace

void right_panel_body(PanelContext& context) {
    App& app = context.app;
    const engine::OpenDocument& doc = context.document;
    switch (context.page) {
        case settings::SidePanel::Comments: {
            CommentsPageResult result = comment_list(
                app, app.side_panels, context.authoring, context.report.get(), context.input, doc, comments_page_data(app, app.side_panels, doc),
                current_comment(app), app.tabs[*app.active_tab].scroll_to_comment,
                context.tab.reply_request, context.may_annotate);
            context.kept_edit = std::move(result.left_typed);
            if (result.edit) context.edit_op = std::move(result.edit);
            if (result.go_to) context.navigation = navigation::PageRect{result.go_to->page, result.go_to->rect};
            break;
        }
        case settings::SidePanel::Bookmarks: bookmarks_panel(context); break;
        case settings::SidePanel::Pages:
            context.frame_wanted =
                page_thumbnail_list(app.side_panels, context.input, context.tab, doc,
                                    context.overlay_active, context.navigation);
            break;
        case settings::SidePanel::Layers: layers_panel(doc, context.layer_toggle); break;
        case settings::SidePanel::Attachments:
            attachments_panel(app, doc, context.report, context.attachment_action);
            break;
        case settings::SidePanel::Signatures:
            signatures_panel(doc, context.expanded_signatures, context.signature_action);
            break;
        case settings::SidePanel::Search: search_panel(app.side_panels, context.tab); break;
        case settings::SidePanel::Compare:
            compare_panel(context.comparison, doc, context.compare_action);
            break;
        case settings::SidePanel::Fields:
            if (doc.document) {
                // The tab's list, read again only when the document changes: not every frame.
                const folionix::forms::FieldList& list = canvas::form_fields_of(context.view, doc);
                // Synthetic input gives the toolkit its modifiers without key events.
                const bool extend = (context.input.held_mods & (ModShift | ModCtrl)) != 0 ||
                                    ImGui::GetIO().KeyShift || ImGui::GetIO().KeyCtrl;
                FieldsPanelResult result =
                    fields_panel(doc, list.fields, context.forms_editing, extend,
                                 app.field_dialogs.selections[doc.id]);
                if (result.edit) context.edit_op = std::move(result.edit);
                if (result.open_properties) context.field_request = result.open_properties->field;
                if (result.show) context.navigation = navigation::Page{result.show->first};
            } else {
                empty_state("text-cursor-input", i18n::tr("This document has no form fields."));
            }
            break;
        case settings::SidePanel::Accessibility:
            context.checker_action = a11y_ui::results_panel(context.checker, doc.id);
            break;
        case settings::SidePanel::Tags:
            tags_tab(context, doc);
            break;
    }
}

void right_panel_contents(PanelContext& context, float width, float height) {
    const ImVec2 start = ImGui::GetCursorPos();
    side_panel_header_title(context, width);
    context.bookmark_expand_level =
        std::exchange(context.app.side_panels.bookmark_menu.expand, std::nullopt);
    float y = ImGui::GetCursorPosY() + 6;
    const std::vector<BookmarkNode>* searched = nullptr;  // the tree the query walks
    if (context.page == settings::SidePanel::Bookmarks) {
        // The search box stays above the rows as they scroll; each document keeps its own text.
        widgets::BookmarksPanelTab& panel = bookmarks_of(context.app, context.document);
        if (!panel.tree.empty()) {
            const float row = std::max(ImGui::GetFrameHeight(), 26.0f) + 2;
            ImGui::SetCursorPos(ImVec2(start.x, y));
            widgets::begin_child("##side_panel_search", ImVec2(width, row), false,
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
            bookmark_search_row(panel.search);
            widgets::end_child();
            y += row + 6;
            context.bookmark_query = render::fold_for_search(panel.search);
            searched = &panel.tree;
        }
    }
    // On every page: a bookmark just added is renamed in place though its title matches nothing.
    context.expanded_bookmarks = expanded_bookmark_paths(
        searched != nullptr ? *searched : std::vector<BookmarkNode>{}, context.bookmark_query,
        context.bookmark_rename ? std::optional(context.bookmark_rename->path) : std::nullopt);
    ImGui::SetCursorPos(ImVec2(start.x, y));
    const ImVec2 size(width, std::max(1.0f, height - (y - start.y)));
    widgets::begin_child("##side_panel_content", size, false);
    right_panel_body(context);
    widgets::end_child();
}

void right_panel(App& app, FrameInput& input, float width, float height) {
    const theme::Palette palette = theme::palette();
    const std::optional<settings::SidePanel> chosen = app.settings.docking_right;
    if (!chosen || !app.active_tab || *app.active_tab >= app.tabs.size()) return;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr) return;
    // A page may open a document while it is drawn (the comparison's report), which can move the
    // session's documents: only the id is kept past the drawing.
    const std::uint64_t document_id = doc->id;
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    std::optional<BookmarkRename> rename = app.side_panels.bookmark_rename;
    PanelContext context{.app = app,
                         .input = input,
                         .page = *chosen,
                         .palette = palette,
                         .report = doc->report_now(),
                         .document = *doc,
                         .document_id = document_id,
                         .view = view,
                         .tab = view.tab,
                         .authoring = {app.settings.author, app.settings.comment_styles},
                         .may_annotate = panel_may_annotate(*doc),
                         .editable = panel_editable(*doc),
                         .forms_editing = app.form_editing_active(),
                         .overlay_active = app.dialog.is_open() || app.prompts.save_prompt ||
                                           app.prompts.open_password_prompt ||
                                           app.prompts.unlock_prompt || app.prompts.link_prompt ||
                                           app.prompts.update_dialog_open,
                         .comparison = app.compare,
                         .checker = app.tool_records.checker_state,
                         .tag_panel = app.side_panels.tags,
                         .tag_tree = app.side_panels.tag_tree,
                         .expanded_signatures = app.side_panels.expanded_signatures,
                         .bookmark_rename = rename};

    // The frame's hairline, inside the panel's area; its fill is the area's own.
    const ImVec2 corner = ImGui::GetWindowPos();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(corner.x + 0.5f, corner.y + 0.5f),
                                        ImVec2(corner.x + width - 0.5f, corner.y + height - 0.5f),
                                        theme::packed(palette.separator), 0, 0, 1);
    ImGui::SetCursorPos(ImVec2(frame_left, frame_top));
    right_panel_contents(context, std::max(1.0f, width - frame_left - frame_right),
                         std::max(1.0f, height - frame_top - frame_bottom));

    // The requests, now that the page has been drawn, in a fixed order: the close, the edit,
    // field properties, commands, the checker's, the comparison's, the signatures', requests
    // queued on the comments page, bookmarks, attachments, layers and last where the tab goes.
    if (context.header.close_request) menus::side_panel_click(app, *chosen, true);
    if (context.kept_edit) editing::apply_edit(app, std::move(*context.kept_edit));
    if (context.edit_op) editing::apply_edit(app, std::move(*context.edit_op));
    if (context.field_request) dialogs::field_properties(app, app.field_dialogs, *context.field_request);
    if (context.header.command_request && app.run_command)
        app.run_command(app, *context.header.command_request);
    if (context.checker_action)
        apply_checker_action(app, app.tool_records, app.side_panels, *context.checker_action);
    // An action may end the comparison or open a tab.
    if (context.compare_action && app.compare)
        compare::apply_compare_action(app, context.compare_action->action, context.compare_action->value);
    if (context.signature_action)
        apply_signature_action(app, app.sign_opening, std::move(*context.signature_action),
                               context.navigation);
    if (auto found = app.side_panels.comments.find(document_id); found != app.side_panels.comments.end()) {
        comments::PanelState& state = found->second.state;
        if (auto key = std::exchange(state.make_default_request, std::nullopt)) {
            comments::make_style_default(app, key->first, key->second);
        }
        if (auto request = std::exchange(state.attachment_request, std::nullopt)) {
            files::open_comment_attachment(app, request->first.first, request->first.second,
                                           request->second);
        }
        if (auto key = std::exchange(state.properties_request, std::nullopt)) {
            if (!comments::comment_style(app, key->first, key->second))
                app.set_status_tr("This comment can't be read.");
        }
    }
    app.side_panels.bookmark_rename = std::move(rename);
    if (context.frame_wanted) app.side_panels.frame_wanted = true;
    // An edit or a command may have closed the document.
    if (app.engine.find(document_id) == nullptr) return;
    if (context.bookmark_request) editing::apply_bookmark_request(app, app.side_panels, *context.bookmark_request);
    editing::settle_counted_bookmark_row(app, app.side_panels);
    if (const auto& action = context.attachment_action)
        files::open_attachment(app, document_id, action->index,
                               action->kind == attachments::ActionKind::OpenInNewTab);
    // Opening an attachment may have added a tab and moved the session's documents.
    doc = app.engine.find(document_id);
    if (doc == nullptr || !app.active_tab || *app.active_tab >= app.tabs.size()) return;
    DocumentTab& shown = canvas::tab_view_for(app, *app.active_tab).tab;
    if (context.layer_toggle) apply_layer_toggle(app.engine, document_id, shown, *context.layer_toggle);
    if (context.navigation) apply_navigation(shown, *doc, *context.navigation);
}

}  // namespace folionix::ui::panels
