#include "ui/window/menus/canvas_context_menu.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "annot/comment_list.hpp"
#include "annot/edit/comment_style.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "engine/document/document_facts.hpp"
#include "forms/field_list.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/menus/context_menus.hpp"
#include "ui/widgets/widgets.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/view_requests.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/view_requests.hpp"
#include "ui/window/editing/acting_tab.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/view_requests.hpp"
#include "ui/window/menus/comment_menu.hpp"
#include "ui/window/menus/field_menu.hpp"
#include "ui/window/menus/image_menu_actions.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"
#include "ui/window/widgets/fill_colour_row.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui::menus {

namespace {

namespace act = context_action;

constexpr const char* popup_id = "##canvas_context";

struct PagePoint {
    std::uint64_t page = 0;
    double x = 0, y = 0;
};

// What the secondary click hit, kept while its menu is open: the menu must not change under
// the user when the pointer moves on.
struct ContextTarget {
    std::uint64_t document = 0;
    std::optional<PagePoint> point;
    std::optional<annot::Comment> comment;
    bool comment_listed = false;
    bool marked = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> link;  // page, annotation index
};

std::optional<ContextTarget>& open_target() {
    static std::optional<ContextTarget> target;
    return target;
}

bool contains(const std::array<float, 4>& r, double x, double y) {
    return x >= std::min(r[0], r[2]) && x <= std::max(r[0], r[2]) && y >= std::min(r[1], r[3]) &&
           y <= std::max(r[1], r[3]);
}

std::optional<PagePoint> point_under(const DocumentTab& tab, const engine::OpenDocument& doc,
                                     ImVec2 pointer) {
    const canvas::ScreenPoint at{pointer.x, pointer.y};
    for (const auto& [page, rect] : tab.page_rects) {
        if (page >= doc.pages.size() || !rect.contains(at)) continue;
        const engine::PageInfo& info = doc.pages[page];
        const canvas::PagePlacement placement{rect, std::max(info.width, 1.0f),
                                              std::max(info.height, 1.0f), tab.view_rotation};
        const canvas::DocumentPages pages{doc.pages};
        const geom::Point p = canvas::DrawnPage{page, placement, pages}.screen_to_page_point(at);
        return PagePoint{page, p.x, p.y};
    }
    return std::nullopt;
}

// A secondary click on a field widget in form preparation selects it as a primary click would,
// unless it is already part of the selection (the menu then acts on the whole selection).
void select_field_under(ui::forms::FieldSelection& selection, const engine::OpenDocument& doc,
                        const PagePoint& at) {
    const folionix::forms::FieldList list = folionix::forms::fields(*doc.document);
    std::optional<FieldWidgetRef> hit;
    for (const folionix::forms::Field& field : list.fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const folionix::forms::Widget& w = field.widgets[i];
            if (w.page != at.page) continue;
            const std::array<float, 4> r{float(w.rect[0]), float(w.rect[1]), float(w.rect[2]),
                                         float(w.rect[3])};
            // Later widgets are drawn on top, so the last hit wins.
            if (contains(r, at.x, at.y)) hit = FieldWidgetRef{field.name, i};
        }
    }
    if (!hit) return;
    const bool selected = selection.primary == *hit || std::ranges::find(selection.others, *hit) !=
                                                           selection.others.end();
    if (!selected) selection = ui::forms::FieldSelection{*hit, {}};
}

ContextTarget target_at(App& app, const DocumentTab& tab, const engine::OpenDocument& doc,
                        ImVec2 pointer) {
    ContextTarget target;
    target.document = doc.id;
    target.point = point_under(tab, doc, pointer);
    if (!target.point || !doc.document) return target;
    const PagePoint& at = *target.point;
    if (!doc.comments_hidden) {
        const auto listed = comments_now(canvas::find_tab_view(app, doc.id), doc);
        const std::vector<annot::Comment>& comments = *listed;
        // The comment drawn on top is the last of the page's annotations.
        const annot::Comment* hit = nullptr;
        for (const annot::Comment& c : comments) {
            if (c.page == at.page && contains(c.rect, at.x, at.y) && (!hit || c.index > hit->index))
                hit = &c;
        }
        if (hit != nullptr) {
            target.comment = *hit;
            target.comment_listed = !hit->in_reply_to;
            target.marked = comment_marked(*hit, comments);
        }
    }
    // Links are targets of their own only for the link tool; elsewhere a click follows them.
    if (app.quick_tool.kind == settings::QuickTool::Kind::Link) {
        for (const annot::LinkInfo& link : links_on_page(doc, at.page)) {
            const std::array<float, 4> r{float(link.rect[0]), float(link.rect[1]),
                                         float(link.rect[2]), float(link.rect[3])};
            if (contains(r, at.x, at.y)) target.link = std::pair{link.page, link.index};
        }
    }
    return target;
}


// The tab's selected comment as the document has it now: listed when it is there and is not a
// reply; its record is gone when the comment is.
void follow_selected_comment(App& app, const engine::OpenDocument& doc,
                             const std::optional<std::pair<std::uint64_t, std::uint64_t>>& selected,
                             ContextTarget& target) {
    target.comment.reset();
    target.comment_listed = false;
    if (!selected || !doc.document) return;
    const auto listed = comments_now(canvas::find_tab_view(app, doc.id), doc);
    for (const annot::Comment& c : *listed) {
        if (c.page != selected->first || c.index != selected->second) continue;
        target.comment = c;
        target.comment_listed = !c.in_reply_to;
        target.marked = comment_marked(c, *listed);
        return;
    }
}

engine::CommentRef ref_of(const annot::Comment& c) { return engine::CommentRef{c.page, c.index}; }

// The "Fill colour" submenu of a comment whose kind has an inside.
void fill_colour_submenu(App& app, const engine::OpenDocument& doc, const annot::Comment& comment,
                         canvas::MenuCommand& command) {
    if (!doc.document) return;
    const auto style = annot::comment_style(*doc.document, comment.page, comment.index);
    std::optional<widgets::Rgb> current;
    if (style && style->interior_colour) current = *style->interior_colour;
    const widgets::FillChange picked = widgets::property_row(current, app.comment_bar.recent_colours);
    if (!picked) return;
    std::optional<engine::Colour> fill;
    if (*picked) fill = engine::Colour{(**picked)[0], (**picked)[1], (**picked)[2]};
    command.value = canvas::MenuCommand::QueueEdit{
        engine::EditOp{engine::EditOp::SetFillColour{fill, ref_of(comment)}}};
    ImGui::CloseCurrentPopup();
}

// The comment menu's rows, its "Set status" and "Colour" entries drawn in their place by the
// comment menu's own entries, disabled where commenting is not allowed.
std::optional<std::string> draw_comment_rows(App& app, const MenuEntries& rows,
                                             const annot::Comment& comment, bool commenting,
                                             canvas::MenuCommand& command,
                                             const std::function<void(std::string_view)>& submenu) {
    const auto status = std::ranges::find_if(
        rows, [](const MenuEntry& row) { return row.action == act::set_status; });
    if (status == rows.end() || status + 1 == rows.end() || (status + 1)->action != act::colour)
        return draw_menu_rows(rows, submenu);
    const MenuEntries before(rows.begin(), status);
    const MenuEntries after(status + 2, rows.end());
    std::optional<std::string> chosen = draw_menu_rows(before, submenu);
    ImGui::BeginDisabled(!commenting);
    canvas::comment_menu(command, comment.page, comment.index, app.settings.author, comment,
                         app.comment_bar.recent_colours);
    ImGui::EndDisabled();
    if (auto later = draw_menu_rows(after, submenu)) chosen = std::move(later);
    return chosen;
}

// The picture under the page menu's point, asked of the document only when the point moves:
// a menu that stays open over one point asks once.
struct ImageHitCache {
    double x = 0, y = 0;
    std::uint64_t page = 0;
    std::optional<std::size_t> image;
};

std::optional<std::size_t> image_under(const engine::OpenDocument& doc, const PagePoint& at) {
    static std::optional<ImageHitCache> cache;
    if (!cache || cache->page != at.page || cache->x != at.x || cache->y != at.y) {
        cache = ImageHitCache{at.x, at.y, at.page,
                              engine::object_at(doc, at.page, geom::Point{at.x, at.y})};
    }
    return cache->image;
}

void run_page_action(DocumentTab& tab, const engine::OpenDocument& doc,
                     const ContextTarget& target, std::string_view action,
                     canvas::MenuCommand& command) {
    if (action == act::copy) {
        tab.copy_request = true;
    } else if (action == act::comments_panel) {
        command.value = canvas::MenuCommand::ShowCommentsPanel{};
    } else if (action == act::sticky_note && target.point) {
        // The note's text is typed into the composer, which adds the note when posted.
        canvas::open_note_composer(tab, target.point->page, {target.point->x, target.point->y});
    } else if ((action == act::copy_image || action == act::copy_image_original) && target.point) {
        const std::optional<std::size_t> image = image_under(doc, *target.point);
        if (!image) return;
        command.value = canvas::MenuCommand::CopyImage{target.point->page, *image,
                                                      action == act::copy_image_original};
    }
}

void run_comment_action(App& app, DocumentTab& tab, const ContextTarget& target,
                        std::string_view action, canvas::MenuCommand& command) {
    const annot::Comment& comment = *target.comment;
    const auto queue = [&](engine::EditOp op) {
        command.value = canvas::MenuCommand::QueueEdit{std::move(op)};
    };
    if (action == act::edit_text) {
        canvas::open_edit_composer(tab, comment.page, comment.index, comment.contents.value_or(""),
                                   {comment.rect[0], comment.rect[3]});
    } else if (action == act::checkmark) {
        queue(checkmark_edit(comment, app.settings.author, !target.marked));
    } else if (action == act::copy_text) {
        // A comment without text empties the clipboard rather than leaving older text there.
        ImGui::SetClipboardText(comment.contents.value_or("").c_str());
    } else if (action == act::reply) {
        // Replies are typed in the Comments panel's box under the selected comment, which the
        // secondary click made the comment clicked.
        tab.reply_request = true;
        command.value = canvas::MenuCommand::ShowCommentsPanel{};
    } else if (action == act::delete_comment) {
        queue(engine::EditOp{engine::EditOp::DeleteComment{ref_of(comment)}});
    } else if (action == act::comment_properties) {
        command.value = canvas::MenuCommand::CommentProperties{comment.page, comment.index};
    } else if (action == act::save_attachment || action == act::open_attachment) {
        tab.attachment_request =
            canvas::AttachmentRequest{comment.page, comment.index, action == act::open_attachment};
    } else if (action == act::make_default) {
        tab.make_style_default_request = std::pair{comment.page, comment.index};
    }
}

// The link's edits wait in the tab's slot for the end of the frame, as the page view's own do;
// its dialog opens from the link gesture's request, as a double click on the link asks it.
void run_link_action(DocumentTab& tab, const ContextTarget& target, std::string_view action) {
    const auto [page, index] = *target.link;
    // A deleted link's number goes to the link after it on the page: a selection kept would
    // point at that one, which the Delete key would then remove.
    const auto forget_links = [&] {
        tab.tools.links.selected.reset();
        tab.tools.links.context_link.reset();
    };
    if (action == act::delete_link) {
        forget_links();
        tab.pending_operation = engine::EditOp{engine::EditOp::DeleteLink{page, index}};
    } else if (action == act::remove_all_links) {
        forget_links();
        tab.pending_operation = engine::EditOp{engine::EditOp::RemoveAllLinks{}};
    } else if (action == act::link_properties) {
        tab.tools.links.properties_request = canvas::LinkRef{page, index};
    }
}

// The arrange submenu an action opens; false for any other action.
bool arrange_choices_of(std::string_view action, FieldMenuContext& context) {
    if (action == act::align) return canvas::align_choices(context);
    if (action == act::distribute) return canvas::distribute_choices(context);
    if (action == act::same_size) return canvas::same_size_choices(context);
    return false;
}

void run_field_action(App& app, DocumentTab& tab, std::uint64_t document, std::string_view action) {
    ui::forms::FieldSelection& selection = tab.tools.form.selection;
    app.field_dialogs.selections[document] = selection;
    if (action == act::field_properties) {
        tab.field_request.value = canvas::FieldRequest::Properties{};
    } else if (action == act::duplicate_field && selection.primary) {
        tab.field_request.value = canvas::FieldRequest::Duplicate{selection.primary->field};
    } else if (action == act::delete_fields) {
        // Whatever was queued earlier in the frame gives way to the delete.
        tab.pending_operation = ui::forms::take_pending_edit(selection);
        app.field_dialogs.selections[document] = selection;
    }
}

}  // namespace

void canvas_context_menu(App& app, std::size_t tab_index, DocumentTab& tab) {
    if (tab_index >= app.tabs.size()) return;
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc == nullptr) return;
    std::optional<ContextTarget>& target = open_target();
    if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        target = target_at(app, tab, *doc, ImGui::GetMousePos());
        if (tab.tools.form.preparing && target->point && doc->document) {
            select_field_under(tab.tools.form.selection, *doc, *target->point);
            // The field dialogs read the window's copy of the selection.
            app.field_dialogs.selections[doc->id] = tab.tools.form.selection;
        }
        settings::DocumentTab& stored = app.tabs[tab_index];
        stored.selected_comment.reset();
        if (target->comment) stored.selected_comment = std::pair{target->comment->page, target->comment->index};
        ImGui::OpenPopup(popup_id);
    }
    bool open = false;
    {
        const MenuPadding padding;
        open = ImGui::BeginPopup(popup_id);
    }
    if (!open) return;
    if (!target || target->document != doc->id) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const MenuPermissions permissions{engine::can_modify(*doc), engine::can_copy(*doc),
                                      engine::can_comment(*doc)};
    // The target is copied: a row's effect may change the document and close the menu.
    ContextTarget hit = *target;
    // The choice is made every frame from the tab as it is now: a comment deleted or made a
    // reply meanwhile, or form preparation left, changes the menu in the next frame.
    const auto& selected_comment = app.tabs[tab_index].selected_comment;
    follow_selected_comment(app, *doc, selected_comment, hit);
    ContextChoice choice;
    const ui::forms::FieldSelection selection = tab.tools.form.selection;
    choice.form_preparation = tab.tools.form.preparing;
    choice.has_primary_widget = selection.primary.has_value();
    choice.has_context_link = hit.link.has_value();
    choice.has_selected_comment = selected_comment.has_value();
    choice.selected_comment_listed = hit.comment_listed;
    const ContextMenuKind kind = choose_context_menu(choice);

    MenuEntries rows;
    std::optional<folionix::forms::FieldList> fields;
    if (kind == ContextMenuKind::FormField) {
        fields = folionix::forms::fields(*doc->document);
        rows = form_field_menu_entries(!selection.others.empty(), permissions);
    } else if (kind == ContextMenuKind::Link) {
        rows = link_menu_entries(permissions);
    } else if (kind == ContextMenuKind::Comment) {
        CommentMenuFacts facts;
        facts.locked = hit.comment->locked;
        facts.has_tool = comment_tool_for_subtype(*hit.comment).has_value();
        facts.marked = hit.marked;
        if (const auto style =
                annot::comment_style(*doc->document, hit.comment->page, hit.comment->index))
            facts.fillable = style->fillable;
        facts.attachment_name =
            files::comment_attachment_name(app, hit.comment->page, hit.comment->index);
        rows = comment_menu_entries(facts, permissions);
    } else {
        PageMenuFacts facts;
        const std::optional<std::string> text = canvas::selected_text(tab);
        facts.has_selected_text = text && !text->empty();
        facts.has_point = hit.point.has_value();
        facts.image_found = hit.point && image_under(*doc, *hit.point).has_value();
        facts.reduced = kind == ContextMenuKind::CommentNotListed;
        rows = page_menu_entries(facts, permissions);
    }
    // The comment and page menus' command of this frame; only one row is clicked in a frame.
    canvas::MenuCommand command;
    const auto submenu = [&](std::string_view action) {
        if (kind == ContextMenuKind::FormField) {
            FieldMenuContext context{permissions.may_modify, tab.pending_operation, fields->fields,
                                     selection};
            if (arrange_choices_of(action, context)) ImGui::CloseCurrentPopup();
        } else if (hit.comment && action == act::fill_colour) {
            fill_colour_submenu(app, *doc, *hit.comment, command);
        }
    };
    const std::optional<std::string> chosen =
        kind == ContextMenuKind::Comment
            ? draw_comment_rows(app, rows, *hit.comment, permissions.commenting_allowed, command,
                                submenu)
            : draw_menu_rows(rows, submenu);
    if (chosen) {
        ImGui::CloseCurrentPopup();
        if (kind == ContextMenuKind::FormField) {
            run_field_action(app, tab, doc->id, *chosen);
        } else if (kind == ContextMenuKind::Link) {
            run_link_action(tab, hit, *chosen);
        } else if (kind == ContextMenuKind::Comment) {
            run_comment_action(app, tab, hit, *chosen, command);
            if (*chosen == act::reply) app.tabs[tab_index].scroll_to_comment = true;
        } else {
            run_page_action(tab, *doc, hit, *chosen, command);
        }
    }
    // Written also when nothing was chosen, so an edit left from an earlier frame is dropped.
    if (kind != ContextMenuKind::FormField && kind != ContextMenuKind::Link)
        tab.menu_command = std::move(command);
    ImGui::EndPopup();
}

namespace {

void act_on_field_request(App& app, DocumentTab& tab) {
    const canvas::FieldRequest field = std::exchange(tab.field_request, {});
    // The field tools' own request for the selected field's properties is the menu's row.
    const bool properties = std::exchange(tab.tools.open_field_properties, false);
    if (properties || std::holds_alternative<canvas::FieldRequest::Properties>(field.value)) {
        dialogs::open_field_properties(app, app.field_dialogs);
    } else if (const auto* duplicate = std::get_if<canvas::FieldRequest::Duplicate>(&field.value)) {
        // The copies go onto every page unless the user narrows the range.
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        const std::uint64_t pages = doc != nullptr ? std::max<std::uint64_t>(doc->page_count(), 1) : 1;
        app.field_dialogs.duplicate =
            field_props::DuplicateFieldRequest{duplicate->field, 1, pages, true};
        app.dialog.open(settings::Dialog::DuplicateField);
    }
}

}  // namespace

void act_on_menu_outcome(App& app, DocumentTab& tab) {
    // The rows act on the document the menu was opened over, which the side-by-side
    // comparison shows beside the active tab.
    const editing::ActingTab acting(app, tab.document_id);
    canvas::MenuCommand& command = tab.menu_command;
    if (auto* queued = std::get_if<canvas::MenuCommand::QueueEdit>(&command.value)) {
        canvas::replace_queued_edit(tab, std::move(queued->op));
        command = {};
    } else if (std::holds_alternative<canvas::MenuCommand::ShowCommentsPanel>(command.value)) {
        run_window_command(app, "comment.list");
        command = {};
    }
    // A comment's properties and a picture's copy wait for the page's other requests.
}

void act_on_menu_requests(App& app, DocumentTab& tab) {
    canvas::MenuCommand command = std::exchange(tab.menu_command, {});
    {
        const editing::ActingTab acting(app, tab.document_id);
        files::attach_point_request(app, tab);
        if (std::exchange(tab.copy_request, false)) run_window_command(app, "edit.copy");
        if (const auto* props = std::get_if<canvas::MenuCommand::CommentProperties>(&command.value)) {
            if (!comments::comment_style(app, props->page, props->object))
                app.set_status_tr("This comment can't be read.");
        }
        if (const auto style = std::exchange(tab.make_style_default_request, std::nullopt))
            comments::make_style_default(app, style->first, style->second);
        if (const auto attachment = std::exchange(tab.attachment_request, std::nullopt))
            files::open_comment_attachment_of(app, tab.document_id, attachment->page,
                                              attachment->annotation, attachment->open_in_tab);
    }
    // The field dialogs apply their edits to the active tab's document, so they open there.
    act_on_field_request(app, tab);
    dialogs::link_dialog_requests(app, tab);
    if (auto marks = std::exchange(tab.tools.text_marks, std::nullopt))
        canvas::replace_queued_edit(tab, std::move(*marks));
    const editing::ActingTab acting(app, tab.document_id);
    if (const auto* image = std::get_if<canvas::MenuCommand::CopyImage>(&command.value)) {
        if (image->original)
            clipboard::copy_image_as_file(app, image->page, image->image);
        else
            clipboard::copy_image(app, image->page, image->image);
    }
    // The picture's own menu last: its entries may change the document.
    const auto view = app.tab_views.find(tab.document_id);
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (view != app.tab_views.end() && view->second && doc != nullptr) {
        image_request(app, app.tool_records, *view->second, *doc);
    }
}

}  // namespace folionix::ui::menus
