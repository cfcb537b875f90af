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

constexpr float side_panel_padding = 12;


// Paints the icon when the built-in set has it; the set's stand-in square would read as a check
// box in these lists, so a missing icon leaves its place empty.
bool paint_panel_icon(ImVec2 min, ImVec2 max, std::string_view name, float side, ImU32 tint) {
    if (!icons::icon_set().icons.contains(std::string(name))) return false;
    icons::paint_icon(*ImGui::GetWindowDrawList(), min, max, name, side, tint);
    return true;
}

}  // namespace

bool side_panel_row(const std::string& id, float height, bool selected) {
    return widgets::selectable(id.c_str(), selected, 0, ImVec2(0, height));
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

void bookmarks_panel(App& app, DocumentTab&, const engine::OpenDocument& doc) {
    widgets::BookmarksPanelTab& panel = bookmarks_of(app, doc);
    if (panel.tree.empty()) {
        empty_state("bookmark", i18n::tr("This document has no bookmarks."));
        return;
    }
    bookmark_search_row(panel.search);
    const std::optional<std::set<BookmarkPath>> shown =
        panel.search.empty() ? std::nullopt
                             : std::optional(bookmark_search_paths(panel.tree, panel.search));
    if (shown && shown->empty()) widgets::label(i18n::tr("No matches."));
    // The menu was drawn above, so its expand request applies to the rows of this same frame.
    const std::uint64_t current_page =
        app.active_tab && *app.active_tab < app.tabs.size() ? app.tabs[*app.active_tab].current_page : 0;
    BookmarkRowContext rows{std::exchange(app.side_panels.bookmark_menu.expand, std::nullopt),
                            panel.open,
                            app.side_panels.bookmark_page,
                            app.side_panels.bookmark_view,
                            doc.pages,
                            panel_editable(doc),
                            current_page,
                            app.side_panels.bookmark_rename,
                            app.side_panels.bookmark_request,
                            shown ? &*shown : nullptr};
    bookmark_rows(panel.tree, rows);
    if (panel.cut) {
        ImGui::PushTextWrapPos(0);
        widgets::label(i18n::tr("Some bookmarks are not shown here: the panel lists a limited "
                                "number, nested a limited depth."));
        ImGui::PopTextWrapPos();
    }
}

void layers_panel(App& app, const engine::OpenDocument& doc) {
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
        const bool toggled = side_panel_row(row_label, 32);
        ImGui::PopStyleColor(4);
        const bool held = ImGui::IsItemActive();
        const theme::Interaction f =
            theme::interaction_animation(row_id, held || ImGui::IsItemHovered(), held);
        const theme::Color fill =
            frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
        if (fill.a > 0)
            ImGui::GetWindowDrawList()->AddRectFilled(
                at, ImVec2(at.x + width, at.y + 32), theme::packed(frame::straight(fill)), 6);
        if (toggled) app.side_panels.layer_toggle = {i, !layer.visible};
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

void attachments_panel(App& app, const engine::OpenDocument& doc) {
    const auto report = doc.report_now();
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
    attachments::attachments_list(app, app.side_panels, doc);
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
                                              const engine::OpenDocument& doc) {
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
            if (const auto report = doc.report_now()) return report->fields.size();
            return std::nullopt;
        case Layers:
            if (!doc.document) return std::nullopt;
            return doc.layer_set.layers.size();
        case Attachments:
            if (!doc.document) return std::nullopt;
            if (const auto report = doc.report_now()) return report->attachments.size();
            return std::nullopt;
        case Signatures:
            return static_cast<std::uint64_t>(
                std::ranges::count_if(doc.signatures, &engine::SignatureRecord::is_signed) +
                std::ranges::count_if(doc.signature_reports, [&](const sign::SignatureReport& report) {
                    return stamp_outside_fields(doc, report);
                }));
        case Compare:
            // Another document's comparison is not this page's: its body says so instead.
            if (app.compare && app.compare->new_document == doc.id) return app.compare->changes.size();
            return std::nullopt;
        default: return std::nullopt;
    }
}

// What the page's header and body asked for during the frame, carried out once it is drawn.
struct HostRequests {
    bool close = false;
    std::optional<std::string> command;
    CommentsPageResult comments;
    FieldsPanelResult fields;
    std::optional<a11y::CheckerAction> checker;
    TagsPanelResult tags;
};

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

// The header's buttons at the row's right end, Close rightmost: the comments panel's search and
// menus, the bookmarks panel's new-bookmark button and options menu.
void side_panel_header_buttons(App& app, settings::SidePanel page, const engine::OpenDocument& doc,
                               float width, float top, HostRequests& requests) {
    const bool bookmarks = page == settings::SidePanel::Bookmarks;
    const bool new_bookmark = bookmarks && panel_editable(doc);
    const BookmarkMenuOffer offer =
        bookmarks ? bookmark_menu_offer(has_structure_tree(doc), !bookmarks_of(app, doc).tree.empty())
                  : BookmarkMenuOffer{};
    const float buttons = page == settings::SidePanel::Comments
                              ? 4 * 28
                              : 28 * (1 + (offer.any() ? 1 : 0) + (new_bookmark ? 1 : 0));
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), side_panel_padding + width - buttons));
    ImGui::SetCursorPosY(top - 3);
    if (page == settings::SidePanel::Comments) {
        requests.command =
            header_menus(comments_page_data(app, app.side_panels, doc), doc.comments_hidden);
        ImGui::SameLine(0, 2);
    }
    if (new_bookmark) {
        // The panel adds the bookmark itself; the command only lends its shortcut to the tip.
        const std::string tip = i18n::fill_placeholders(
            i18n::tr("New bookmark ({key})"),
            {{"key", commands::shortcut_label_for("bookmark.add").value_or("")}});
        if (icons::icon_button("side-panel-new-bookmark", "bookmark-plus", 26, tip))
            app.side_panels.bookmark_request = bookmark_request::Add{};
        ImGui::SameLine(0, 2);
    }
    if (offer.any()) {
        bookmark_options_button(offer, app.side_panels.bookmark_menu);
        ImGui::SameLine(0, 2);
    }
    requests.close = icons::icon_button("side-panel-close", "x", 26, i18n::tr("Close"));
}

// The header row: title, count and selection note, then the header's buttons (the page's own and
// the close button) at the right.
void side_panel_header_title(App& app, settings::SidePanel page, const engine::OpenDocument& doc,
                             float width, HostRequests& requests) {
    const theme::Palette p = theme::palette();
    const float top = ImGui::GetCursorPosY();
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 15.5f));
    widgets::label(page_title(page));
    ImGui::PopFont();
    if (const auto count = page_count_shown(app, page, doc)) {
        ImGui::SameLine(0, 8);
        ImGui::PushFont(theme::font(theme::FontFamily::Medium, 13));
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(p.text_muted)));
        ImGui::SetCursorPosY(top + 2);
        widgets::label(std::to_string(*count));
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
    if (page == settings::SidePanel::Pages) pages_selected_note(app, top);
    side_panel_header_buttons(app, page, doc, width, top, requests);
    ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), top + 26));
}

// The comment the tab has selected, shared with the page view.
std::optional<comments::CommentKey>& current_comment(App& app) {
    return app.tabs[*app.active_tab].selected_comment;
}

}  // namespace

void right_panel(App& app, FrameInput& input, float width, float height) {
    const std::optional<settings::SidePanel> chosen = app.settings.docking_right;
    if (!chosen || !app.active_tab || *app.active_tab >= app.tabs.size()) return;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr) return;
    // A page may open a document while it is drawn (the comparison's report), which can move the
    // session's documents: only the id is kept past the drawing.
    const std::uint64_t document_id = doc->id;
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    DocumentTab& tab = view.tab;
    const bool may_annotate = panel_may_annotate(*doc);

    HostRequests requests;
    ImGui::SetCursorPos(ImVec2(side_panel_padding, side_panel_padding));
    side_panel_header_title(app, *chosen, *doc, std::max(1.0f, width - 2 * side_panel_padding),
                            requests);
    ImGui::SetCursorPosX(side_panel_padding);
    const float top = ImGui::GetCursorPosY() + 6;
    ImGui::SetCursorPosY(top);
    const ImVec2 size(std::max(1.0f, width - 2 * side_panel_padding), std::max(1.0f, height - top - 4));
    widgets::begin_child("##side_panel_content", size, false);
    switch (*chosen) {
        case settings::SidePanel::Comments:
            requests.comments = comment_list(
                app, app.side_panels, input, *doc, comments_page_data(app, app.side_panels, *doc),
                current_comment(app), app.tabs[*app.active_tab].scroll_to_comment,
                tab.reply_request, may_annotate);
            break;
        case settings::SidePanel::Bookmarks: bookmarks_panel(app, tab, *doc); break;
        case settings::SidePanel::Pages:
            page_thumbnail_list(app, app.side_panels, input, tab, *doc);
            break;
        case settings::SidePanel::Layers: layers_panel(app, *doc); break;
        case settings::SidePanel::Attachments: attachments_panel(app, *doc); break;
        case settings::SidePanel::Signatures:
            signatures_panel(app, app.side_panels, app.sign_opening, *doc);
            break;
        case settings::SidePanel::Search: search_panel(app.side_panels, tab); break;
        case settings::SidePanel::Compare:
            compare_panel(app, app.compare, *doc);
            break;
        case settings::SidePanel::Fields:
            if (doc->document) {
                // The tab's list, read again only when the document changes: not every frame.
                const folionix::forms::FieldList& list = canvas::form_fields_of(view, *doc);
                // Synthetic input gives the toolkit its modifiers without key events.
                const bool extend = (input.held_mods & (ModShift | ModCtrl)) != 0 ||
                                    ImGui::GetIO().KeyShift || ImGui::GetIO().KeyCtrl;
                requests.fields = fields_panel(*doc, list.fields, app.form_editing_active(), extend,
                                               app.field_dialogs.selections[doc->id]);
            } else {
                empty_state("text-cursor-input", i18n::tr("This document has no form fields."));
            }
            break;
        case settings::SidePanel::Accessibility:
            requests.checker = results_panel(app.tool_records.checker_state, doc->id);
            break;
        case settings::SidePanel::Tags:
            requests.tags = tags_page(app.side_panels.tags, *doc, panel_may_modify(*doc));
            break;
    }
    widgets::end_child();

    // The requests, now that the page has been drawn, in a fixed order: the close, the edit,
    // commands, the checker's, requests queued on the comments page, bookmarks, attachments, layers and last
    // where the tab goes.
    if (requests.close) menus::side_panel_click(app, *chosen, true);
    CommentsPageResult& comment_requests = requests.comments;
    if (comment_requests.deselect) current_comment(app).reset();
    if (comment_requests.edit) editing::apply_edit(app, std::move(*comment_requests.edit));
    if (requests.fields.edit) editing::apply_edit(app, std::move(*requests.fields.edit));
    if (requests.tags.edit) editing::apply_edit(app, std::move(*requests.tags.edit));
    if (requests.fields.open_properties) dialogs::open_field_properties(app, app.field_dialogs);
    if (requests.command && app.run_command) app.run_command(app, *requests.command);
    if (requests.checker)
        apply_checker_action(app, app.tool_records, app.side_panels, *requests.checker);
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
    // An edit or a command may have closed the document.
    doc = app.engine.find(document_id);
    if (doc == nullptr || !app.active_tab || *app.active_tab >= app.tabs.size()) return;
    DocumentTab& shown = canvas::tab_view_for(app, *app.active_tab).tab;
    if (std::exchange(app.side_panels.bookmark_menu.from_structure, false) && app.run_command) {
        app.run_command(app, "bookmark.from_structure");
    }
    if (auto request = std::exchange(app.side_panels.bookmark_request, std::nullopt)) {
        editing::apply_bookmark_request(app, app.side_panels, *request);
    }
    editing::settle_counted_bookmark_row(app, app.side_panels);
    if (auto toggle = std::exchange(app.side_panels.layer_toggle, std::nullopt)) {
        if (app.engine.set_layer_visible(document_id, toggle->first, toggle->second)) {
            shown.invalidate_renders();
        }
    }
    const std::optional<DestinationView> bookmark_view =
        std::exchange(app.side_panels.bookmark_view, std::nullopt);
    if (auto page = std::exchange(app.side_panels.bookmark_page, std::nullopt)) {
        if (bookmark_view)
            shown.go_to_destination(*page, *bookmark_view, doc->pages);
        else
            shown.go_to_page(*page);
    }
    if (auto hit = std::exchange(app.side_panels.search_hit, std::nullopt)) shown.go_to_hit(*hit);
    if (comment_requests.select) current_comment(app) = comment_requests.select;
    if (comment_requests.go_to) {
        const auto& rect = comment_requests.go_to->rect;
        go_to_area(shown, *doc, comment_requests.go_to->page, std::max(rect[1], rect[3]));
    }
    if (requests.fields.show) shown.go_to_page(requests.fields.show->first);
    if (requests.tags.go_to_page) shown.go_to_page(*requests.tags.go_to_page);
}

}  // namespace folionix::ui::panels
