#include "ui/window/overlays/field_overlay.hpp"

#include <algorithm>
#include <cfloat>

#include "engine/document/document_facts.hpp"
#include "engine/document/form_script_query.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "forms/af/date_time.hpp"
#include "forms/field_list.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/field_editor_rules.hpp"
#include "ui/canvas/name_lookups.hpp"
#include "ui/canvas/overlays/field_navigation.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/field_props/clone_value.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/overlays/button_overlay.hpp"
#include "ui/window/overlays/choice_overlay.hpp"
#include "ui/window/overlays/date_picker.hpp"
#include "ui/window/overlays/page_overlays.hpp"

namespace folionix::ui::canvas {

namespace {

const folionix::forms::Field* field_named(std::string_view name,
                                          const std::vector<folionix::forms::Field>& fields) {
    const auto found = std::ranges::find(fields, name, &folionix::forms::Field::name);
    return found == fields.end() ? nullptr : &*found;
}

// The text an editor opens with: the listed value, or, when the list keeps only its start, the
// whole value read from the document now.
std::string editor_text(const engine::OpenDocument& doc, const folionix::forms::Field& field) {
    if (field.value_cut && doc.document) {
        std::vector<std::string> whole = folionix::forms::field_value_texts(*doc.document, field.id);
        return whole.empty() ? std::string() : std::move(whole[0]);
    }
    return field.value.empty() ? "" : field.value[0];
}

// The field's value to hold an open editor's against: the listed value, or for a value the list
// keeps only the start of, the text the editor opened with while that start still matches it
// (the whole value read again only when it does not).
std::string_view listed_now(const engine::OpenDocument& doc, const folionix::forms::Field& field,
                            std::string_view opened, std::string& whole) {
    const std::string_view listed =
        field.value.empty() ? std::string_view() : std::string_view(field.value[0]);
    if (!field.value_cut || opened.starts_with(listed)) return field.value_cut ? opened : listed;
    whole = editor_text(doc, field);
    return whole;
}

bool editing_widget(const FieldEditorState& state, std::string_view field, std::uint64_t widget) {
    return state.editor && state.editor->full_name == field && state.editor->widget == widget;
}

void open_editor(TabView& view, const engine::OpenDocument& doc, const folionix::forms::Field& field,
                 std::uint64_t widget, std::optional<ScreenPoint> click) {
    FieldEditorState& state = view.field_editor;
    state = {};
    state.editor = field_editor_for(field, widget);
    if (field.value_cut) {
        state.editor->text = editor_text(doc, field);
        state.editor->opened = state.editor->text;
    }
    if (click) state.click = ImVec2(click->x, click->y);
    state.focus = true;
    // Reached by Tab: the whole value is selected, so typing replaces it.
    state.select_all = !click;
}

// A push button's action waits for the frame's button step; a read-only one or one without
// an action only says so, in the field notice. Its reset or hide changes the form, which the
// document's fill permission must allow.
void press_button(TabView& view, const engine::OpenDocument& doc, const folionix::forms::Field& field) {
    const auto notice = [&](FieldNotice kind) {
        view.tab.tools.field_notice = FillNotice{static_cast<std::uint8_t>(kind), field.name};
    };
    if (field.read_only()) {
        notice(FieldNotice::ReadOnly);
    } else if (!field.button_action && doc.xfa_dynamic) {
        // An XFA form's buttons act through the form's own click scripts, which the engine runs
        // as one edit; static forms name their fields by the objects' SOM expressions.
        if (!doc.document || !engine::has_form_script(*doc.document, field.name, "click")) {
            notice(FieldNotice::NoAction);
        } else if (!engine::can_fill_forms(doc)) {
            notice(FieldNotice::FillingNotAllowed);
        } else {
            replace_queued_edit(view.tab, engine::EditOp{engine::EditOp::RunFormScript{field.name, "click"}});
        }
    } else if (!field.button_action) {
        notice(FieldNotice::NoAction);
    } else if (!engine::can_fill_forms(doc) &&
               (std::holds_alternative<folionix::forms::ResetFormAction>(*field.button_action) ||
                std::holds_alternative<folionix::forms::ShowHideAction>(*field.button_action))) {
        notice(FieldNotice::FillingNotAllowed);
    } else {
        view.pushed_button = PushedButton{field.name, field_props::clone_value(*field.button_action)};
    }
}

// A date field shows its month picker under the box while it is edited; a picked day replaces
// the box's text and gives the box its focus back.
// The calendar under a date field's editor; true when a day was picked, which the caller then
// commits at once.
bool date_picker_step(const folionix::forms::Field& field, const ScreenRect& box, FieldEditorState& state) {
    const auto* date = std::get_if<folionix::forms::DateFormat>(&field.format);
    if (date == nullptr || !state.editor) {
        state.date_picker_rect.reset();
        return false;
    }
    std::optional<ui::forms::CalendarDate> chosen;
    if (const auto held = folionix::forms::parse_date_time(state.editor->text, date->picture)) {
        chosen = ui::forms::CalendarDate{held->year, held->month, held->day};
    }
    const bool changed = !state.picker_text || *state.picker_text != state.editor->text;
    ui::forms::ShownMonth shown = ui::forms::picker_month_for(
        {state.picker_year, state.picker_month}, changed, chosen, ui::forms::today());
    if (changed) state.picker_text = state.editor->text;
    ImVec4 rect;
    const std::optional<std::string> picked = ui::forms::date_picker_popup(
        field.name, ImVec2(box.min.x, box.max.y + 2), shown, chosen, date->picture, rect);
    state.picker_year = shown.year;
    state.picker_month = shown.month;
    state.date_picker_rect = std::array<float, 4>{rect.x, rect.y, rect.z, rect.w};
    if (!picked || !state.editor) return false;
    state.editor->text = *picked;
    return true;
}

}  // namespace

FieldEditorText field_editor_for(const folionix::forms::Field& field, std::uint64_t widget) {
    const std::string value = field.value.empty() ? std::string() : field.value[0];
    return FieldEditorText{field.name, widget, value, value};
}

void commit_pending_field_value(DocumentTab& tab, const folionix::forms::FieldList& fields,
                                FieldEditorState& state) {
    std::optional<FieldEditorText> editor = std::exchange(state.editor, std::nullopt);
    if (!editor) return;
    if (std::optional<engine::EditOp> change = value_change_for_field(*editor, fields)) {
        replace_queued_edit(tab, std::move(*change));
        state.queued = std::move(editor);
    }
}

const folionix::forms::FieldList& form_fields_of(TabView& view, const engine::OpenDocument& doc) {
    if (!view.form_fields || view.form_fields_revision != doc.revision()) {
        if (doc.fields_read && doc.fields_read_state == doc.state) {
            view.form_fields = doc.fields_read;
            view.form_fields_revision = doc.revision();
            return *view.form_fields;
        }
        // Listing fields walks every page for widgets outside the form's list; the counts kept
        // per page already say when there is neither a listed field nor a widget anywhere.
        const std::optional<engine::ContentFacts> facts = engine::content_facts_now(doc);
        // Until those counts are read (a large document just opened) there is no list yet.
        static const folionix::forms::FieldList not_yet;
        if (!facts) return not_yet;
        const bool none = facts->form_fields == 0 && facts->widgets == 0;
        view.form_fields = std::make_shared<const folionix::forms::FieldList>(
            doc.document && !none ? engine::document_fields(*doc.document)
                                  : folionix::forms::FieldList{});
        view.form_fields_revision = doc.revision();
    }
    return *view.form_fields;
}

bool open_field_editor_at(TabView& view, const engine::OpenDocument& doc,
                          ScreenPoint at, bool buttons) {
    DocumentTab& tab = view.tab;
    const auto hit_page = std::ranges::find_if(
        tab.page_rects, [&](const auto& entry) { return entry.second.contains(at); });
    if (hit_page == tab.page_rects.end()) return false;
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, hit_page->first);
    if (!placement) return false;
    const DocumentPages document{doc.pages};
    const DrawnPage drawn{static_cast<std::size_t>(hit_page->first), *placement, document};
    const geom::Point p = drawn.screen_to_page_point(at);
    for (const folionix::forms::Field& field : form_fields_of(view, doc).fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const folionix::forms::Widget& w = field.widgets[i];
            if (w.page != hit_page->first || w.hidden || p.x < w.rect[0] || p.x > w.rect[2] ||
                p.y < w.rect[1] || p.y > w.rect[3]) {
                continue;
            }
            using Kind = folionix::forms::FieldKind;
            if (field.kind == Kind::PushButton) {
                if (buttons) press_button(view, doc, field);
                return true;
            }
            if (field.kind != Kind::Text && field.kind != Kind::Combo && field.kind != Kind::List) {
                return false;
            }
            // A text field's editor opens at the press; a list's at the click.
            if (!buttons && field.kind != Kind::Text) return true;
            if (!engine::can_fill_forms(doc)) {
                tab.tools.field_notice = FillNotice{
                    static_cast<std::uint8_t>(FieldNotice::FillingNotAllowed), field.name};
            } else if (field.read_only()) {
                tab.tools.field_notice =
                    FillNotice{static_cast<std::uint8_t>(FieldNotice::ReadOnly), field.name};
            } else if (!editing_widget(view.field_editor, field.name, i)) {
                // The field being left keeps what was typed into it: its box is not drawn again
                // to commit it on losing the focus.
                commit_pending_field_value(tab, form_fields_of(view, doc), view.field_editor);
                open_editor(view, doc, field, i, at);
            }
            return true;
        }
    }
    return false;
}

bool focus_field_named(TabView& view, const engine::OpenDocument& doc, const std::string& name) {
    if (!engine::can_fill_forms(doc)) return false;
    const folionix::forms::FieldList& fields = form_fields_of(view, doc);
    const std::optional<std::string> target =
        field_or_descendant(fields.fields, std::span<const std::string>(&name, 1));
    if (!target) return false;
    const std::vector<FieldStop> order = field_tab_order(fields.fields);
    const auto stop = std::ranges::find(order, *target, &FieldStop::field);
    const folionix::forms::Field* field = field_named(*target, fields.fields);
    if (stop == order.end() || field == nullptr) return false;
    if (editing_widget(view.field_editor, stop->field, stop->widget)) return true;
    DocumentTab& tab = view.tab;
    commit_pending_field_value(tab, fields, view.field_editor);
    open_editor(view, doc, *field, stop->widget, std::nullopt);
    if (!drawn_placement(tab, doc, stop->page)) tab.go_to_page(stop->page);
    return true;
}

void field_editor_step(AppCore& app, TabView& view, const engine::OpenDocument& doc) {
    (void)app;
    FieldEditorState& state = view.field_editor;
    if (!state.editor) return;
    DocumentTab& tab = view.tab;
    const folionix::forms::FieldList& fields = form_fields_of(view, doc);
    const folionix::forms::Field* field = field_named(state.editor->full_name, fields.fields);
    if (field == nullptr) {
        state = {};
        return;
    }
    // A calculation that ran after the edit began (the value typed into the field just left)
    // shows in the field being edited at once.
    std::string whole;
    if (auto fresh = refreshed_editor_text(state.editor->opened, state.editor->text,
                                           listed_now(doc, *field, state.editor->opened, whole))) {
        state.editor->text = *fresh;
        state.editor->opened = std::move(*fresh);
        state.reload_text = true;
    }
    // A widget without a page, or whose page is not shown, keeps the editor without drawing it.
    if (state.editor->widget >= field->widgets.size()) return;
    const folionix::forms::Widget& widget = field->widgets[state.editor->widget];
    if (!widget.page) return;
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, *widget.page);
    if (!placement) return;
    const DocumentPages document{doc.pages};
    const ScreenRect rect = page_rect_to_screen(
        *placement, document, *widget.page,
        {static_cast<float>(widget.rect[0]), static_cast<float>(widget.rect[1]),
         static_cast<float>(widget.rect[2]), static_cast<float>(widget.rect[3])});
    const float scale = placement->screen.width() / std::max(placement->shown_width, 1.0f);
    std::uint8_t navigation = 2;
    using Kind = folionix::forms::FieldKind;
    if (field->kind == Kind::Combo || field->kind == Kind::List) {
        const ChoiceEditorStep step = field->kind == Kind::Combo
                                          ? combo_editor(tab, *field, rect)
                                          : list_box_editor(tab, *field, rect);
        if (step.commit) commit_pending_field_value(tab, fields, state);
        if (step.close) {
            state = {};
            return;
        }
        navigation = step.tab;
    } else if (field->kind == Kind::Text) {
        FieldEditorCall call;
        call.document_id = tab.document_id;
        call.rect_min = ImVec2(rect.min.x, rect.min.y);
        call.rect_max = ImVec2(rect.max.x, rect.max.y);
        call.field_flags = field->flags;
        if (field->max_len) {
            call.max_length =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(*field->max_len, UINT32_MAX));
        }
        // An automatic size fits the text being typed into the widget.
        const FieldTextMeasure measure{
            [](std::string_view text, float size) {
                return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text.data(),
                                                       text.data() + text.size()).x;
            },
            [](std::string_view text, float size, float wrap) {
                return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, wrap, text.data(),
                                                       text.data() + text.size()).y;
            }};
        const float page_scale = scale > 0 ? scale : 1;
        call.font_size = field_editor_font_size(
            field->da, field->flags, call.max_length, (rect.max.x - rect.min.x) / page_scale,
            (rect.max.y - rect.min.y) / page_scale, state.editor->text, measure);
        call.view_scale = scale;
        call.identity = state.editor->widget;
        show_field_editor(call, state,
                          [&](FieldEditorState& s) { commit_pending_field_value(tab, fields, s); });
        if (date_picker_step(*field, rect, state)) commit_pending_field_value(tab, fields, state);
        if (state.asking_discard) {
            switch (discard_question_area("form-editor", tab.document_id,
                                          {rect.min.x, rect.max.y + 6})) {
            case DiscardAnswer::discard: state = {}; return;
            case DiscardAnswer::keep_editing:
                state.asking_discard = false;
                state.focus = true;
                break;
            case DiscardAnswer::none: break;
            }
        }
        if (call.cancel) {
            state = {};
            return;
        }
        navigation = call.tab;
    } else {
        state = {};
        return;
    }
    if (navigation == 2 || !state.editor) return;
    const std::string name = state.editor->full_name;
    const std::uint64_t at = state.editor->widget;
    commit_pending_field_value(tab, fields, state);
    const std::vector<FieldStop> order = field_tab_order(fields.fields);
    const std::optional<FieldStop> next = next_field_stop(order, name, at, navigation == 1);
    if (!next) return;
    const folionix::forms::Field* target = field_named(next->field, fields.fields);
    if (target == nullptr) return;
    open_editor(view, doc, *target, next->widget, std::nullopt);
    if (!drawn_placement(tab, doc, next->page)) tab.go_to_page(next->page);
}

std::optional<engine::EditOp> value_change_for_field(const FieldEditorText& editor,
                                                     const folionix::forms::FieldList& fields) {
    const folionix::forms::Field* field = field_named(editor.full_name, fields.fields);
    // Typing the value the field already holds changes nothing; of a value the list keeps only
    // the start of, the editor holds the whole as it opened.
    if (field == nullptr) return std::nullopt;
    // Text left as the editor opened with it is not the user's to put in: a script or a
    // calculation may have changed the field under the open editor since (the frame that would
    // show the new value in it may not have come yet), and putting the old text back would undo
    // their change.
    if (editor.text == editor.opened) return std::nullopt;
    const std::string_view held = field->value_cut      ? std::string_view(editor.opened)
                                  : field->value.empty() ? std::string_view()
                                                         : std::string_view(field->value[0]);
    if (held == editor.text) return std::nullopt;
    engine::FieldValue value;
    value.value = engine::FieldValue::Text{editor.text};
    return engine::EditOp{engine::EditOp::FillField{field->name, std::move(value)}};
}

std::optional<engine::EditOp> take_field_editor_change(TabView& view,
                                                       const engine::OpenDocument& doc) {
    FieldEditorState& state = view.field_editor;
    if (!state.editor) return std::nullopt;
    std::optional<engine::EditOp> change = value_change_for_field(*state.editor, form_fields_of(view, doc));
    // Nothing to put in: the editor stays as the user left it.
    if (change) state.queued = std::exchange(state.editor, std::nullopt);
    return change;
}

bool give_back_field_value(FieldEditorState& state, std::string_view field) {
    std::optional<FieldEditorText> closed = std::exchange(state.queued, std::nullopt);
    if (!closed || closed->full_name != field || state.editor) return false;
    state.editor = std::move(closed);
    state.focus = true;
    state.caret_to_end = true;
    return true;
}

}  // namespace folionix::ui::canvas
