#include "ui/window/page_view/canvas_editing.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/document/document_facts.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/text/date_today.hpp"
#include "forms/field_list.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/canvas/page_tool_lists.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/page_tools_editing.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/bars/signature_editor_open.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/forms/field_selection.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/text_box_overlay.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/widgets/side_panel_choice.hpp"

namespace folionix::ui::canvas {

namespace {

using Kind = settings::QuickTool::Kind;

// The page's drawings for the image overlay; a page that can't be listed shows none.
PageImages page_images_on(const engine::OpenDocument& doc, std::uint64_t page) {
    auto listed = engine::page_images(doc, page);
    if (!listed) return {};
    return page_images_of(std::move(*listed));
}

// A text box left open when the user turns to another tool is committed, as a click elsewhere
// would.
void commit_left_text_box(TabView& view, const App& app, const engine::OpenDocument& doc) {
    std::optional<TextBoxEdit>& box = view.tab.tools.text_boxes.box;
    if (!box || app.quick_tool.kind == Kind::AddText) return;
    // A refused box stays open with its message, checked again only once it changed (the
    // page's items are not read every frame meanwhile).
    if (shown_refusal(*box)) return;
    const std::vector<PageAddedItem> items = added_items_of(doc, box->page);
    if (auto finished = take_text_box_edit(view.tab.tools.text_boxes, items); finished.edit) {
        replace_queued_edit(view.tab, std::move(*finished.edit));
    }
}

}  // namespace

void add_editing_context(PageToolContext& c, const App& app, TabView& view,
                         const engine::OpenDocument& doc) {
    DocumentTab& tab = view.tab;
    // Object lists are read again whenever the document changed, by any path.
    if (tab.tools.items_revision != doc.revision()) tab.tools.objects.cache.clear();
    c.fields = &form_fields_of(view, doc);
    c.may_fill = engine::can_fill_forms(doc);
    c.revision = doc.revision();
    const engine::OpenDocument* d = &doc;
    c.list_objects = [d](std::uint64_t page) { return every_page_object(*d, page); };
    c.list_added_items = [d](std::uint64_t page) { return added_items_of(*d, page); };
    c.list_unreadable_text = [d](std::uint64_t page) {
        return engine::unreadable_text_on_page(*d, page);
    };
    c.list_shape_text = [d](std::uint64_t page) { return engine::shape_text_on_page(*d, page); };
    c.list_form_text = [d](std::uint64_t page) { return engine::form_text_on_page(*d, page); };
    c.list_images = [d](std::uint64_t page) { return page_images_on(*d, page); };
    c.object_at = [d](std::uint64_t page, geom::Point at) { return engine::object_at(*d, page, at); };
    // New text boxes take the application's look, whichever tab it was chosen in.
    tab.tools.text_boxes.style = app.new_text_box_style;
    c.text_style = app.new_text_box_style;
    c.fill_text_size = app.settings.fill_text_size;
    c.signature = &app.settings.signature;
    c.initials = &app.settings.initials;
    if (app.quick_tool.kind == Kind::FillSign && app.quick_tool.sub == 5) {
        auto date = engine::fill_sign_date(app.engine, app.settings.date_pattern,
                                           app.settings.date_language);
        if (date) c.date_text = std::move(*date);
    }
    c.highlight_fields = tab.highlight_fields;
    if (doc.has_signed_signatures()) c.signatures = placed_signatures(*c.fields, doc.signatures);
    c.paint_icon = [](ImDrawList* draw, const ScreenRect& square, std::string_view name, Rgba tint) {
        icons::paint_icon(*draw, ImVec2(square.min.x, square.min.y), ImVec2(square.max.x, square.max.y),
                          name, square.width(), im_colour(tint));
    };
    c.paragraph_changed = edit_text::edit_changed(view.text_edit);
    if (view.text_edit) c.open_paragraph = std::pair{view.text_edit->page, view.text_edit->block};
    c.editing_field = &view.field_editor.editor;
    FormEditState& form = tab.tools.form;
    follow_form_editing(form, app.form_editing_active());
    form.selection = app.field_dialogs.selections.contains(doc.id)
                         ? app.field_dialogs.selections.at(doc.id)
                         : ui::forms::FieldSelection{};
    // A field another edit removed (or a widget it lost) leaves the selection at once.
    ui::forms::keep_existing_widgets(form.selection, c.fields->fields);
}

namespace {

// A signed field is shown with its signature in the Signatures panel; only an empty one is
// signed, as signing a signed field again can only fail.
void open_signature_field(App& app, const TabView& view, const engine::OpenDocument& doc,
                          std::string field) {
    const bool is_signed = std::ranges::any_of(doc.signatures, [&](const engine::SignatureRecord& r) {
        return r.is_signed && r.full_name == field;
    });
    if (!is_signed) {
        app.sign_opening = sign_ui::SignOpening{view.tab.current_page, {}, std::move(field), {}};
        app.dialog.open(settings::Dialog::Sign);
        return;
    }
    widgets::choose_side_panel(app, settings::SidePanel::Signatures);
    std::vector<std::string>& shown = app.side_panels.expanded_signatures;
    if (std::ranges::find(shown, field) == shown.end()) shown.push_back(std::move(field));
}

}  // namespace

void editing_tools_step(App& app, TabView& view, const engine::OpenDocument& doc) {
    CanvasTools& tools = view.tab.tools;
    app.field_dialogs.selections[doc.id] = tools.form.selection;
    // A field tool edits the form, so choosing one ends its preview.
    if (app.quick_tool.kind == Kind::AddField) app.form_preview = false;
    // After a field is placed the pointer picks and moves fields again.
    if (std::exchange(tools.field_added, false)) {
        app.quick_tool = settings::QuickTool{};
        tools.tool_seen.reset();
    }
    commit_left_text_box(view, app, doc);
    // Another tool ends the gestures and single selections of these tools.
    const Kind kind = app.quick_tool.kind;
    if (kind != Kind::EditText) {
        tools.paragraphs = {};
        tools.images.selection = {};
    }
    if (kind != Kind::AddText && kind != Kind::Select && kind != Kind::EditText) {
        tools.text_boxes.drag.reset();
        tools.text_boxes.selected.reset();
    }
    if (kind != Kind::EnhanceCamera) {
        tools.camera = {};
        tools.camera_tool.reset();
        tools.camera_job.reset();
    }
    add_text_entry(view, doc);
}

void signature_field_step(App& app, TabView& view, const engine::OpenDocument& doc) {
    if (auto field = std::exchange(view.tab.tools.signature_field_request, std::nullopt))
        open_signature_field(app, view, doc, std::move(*field));
}

void fill_sign_editor_step(App& app, TabView& view) {
    CanvasTools& tools = view.tab.tools;
    if (std::exchange(tools.create_signature, false))
        fill_sign::open_signature_editor(app, app.signature_editor, false);
    if (std::exchange(tools.create_initials, false))
        fill_sign::open_signature_editor(app, app.signature_editor, true);
}

void field_notice_step(App& app, TabView& view) {
    if (auto notice = std::exchange(view.tab.tools.field_notice, std::nullopt)) {
        app.set_status(field_notice_status(static_cast<FieldNotice>(notice->kind), notice->field));
    }
}

void begin_form_preparation(App& app) {
    app.tool_group = "form";
    app.show_tools_panel();
    const settings::DocumentTab* stored = app.current_tab();
    if (stored == nullptr) return;
    const auto found = app.tab_views.find(stored->document_id);
    if (found == app.tab_views.end() || !found->second) return;
    app.form_preview = false;
    app.quick_tool = settings::QuickTool{};
    app.tool = 0;
    // In this frame already, for the keys and menus that look before the page is drawn.
    follow_form_editing(found->second->tab.tools.form, app.form_editing_active());
}

}  // namespace folionix::ui::canvas
