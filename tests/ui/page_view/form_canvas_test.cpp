/*
 * Drives the form tools on a page with made-up pointer input and checks the edits they propose.
 * The editing tests pass one or more input frames to form_editor_on_page, which keeps the
 * selection and the drag in a FormEditState between frames; the filling tests send a single click
 * through fill_fields_on_page. Either way the result is an outcome with an optional edit that the
 * tests read but do not apply, so the fields stay as the test built them. Small helpers for
 * corners, labels and list rows are tested directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/canvas/tools/form_editor.hpp"
#include "ui/canvas/tools/form_filling.hpp"

namespace folionix::ui::canvas {
namespace {

using folionix::forms::Field;
using folionix::forms::FieldKind;

// Page units come back from screen points, which are floats: equal up to their rounding.
void expect_form_rect(const engine::Rect& got, const engine::Rect& want) {
    EXPECT_NEAR(got.x0, want.x0, 1e-4);
    EXPECT_NEAR(got.y0, want.y0, 1e-4);
    EXPECT_NEAR(got.x1, want.x1, 1e-4);
    EXPECT_NEAR(got.y1, want.y1, 1e-4);
}

// A 612 x 792 page at actual size from the screen's origin: screen (x, y) is PDF (x, 792 - y).
struct FormCanvasPage {
    // Members are initialised in the order they are declared. geometry has to come before
    // document, which takes its address, and both placement and document have to come before
    // drawn.
    PageGeometry geometry = [] {
        PageGeometry g;
        g.x1 = 612;
        g.y1 = 792;
        g.width = 612;
        g.height = 792;
        return g;
    }();
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement{{{0, 0}, {612, 792}}, 612, 792, 0};
    DrawnPage drawn{0, placement, document};
};

Field field(std::string name, FieldKind kind, std::array<double, 4> rect, bool hidden = false) {
    // The field gets exactly one widget, on page 0. Its rectangle is in PDF units with y counted
    // from the bottom, so {100, 642, 200, 692} appears on the screen at 100..200 x 100..150.
    Field f;
    f.name = std::move(name);
    f.kind = kind;
    folionix::forms::Widget w;
    w.page = 0;
    w.rect = rect;
    w.hidden = hidden;
    f.widgets.push_back(w);
    return f;
}

CanvasInput click_at(ScreenPoint p) {
    CanvasInput in;
    // The press origin equals the pointer and no drag flag is set, so the input reads as a press
    // and release on one spot.
    in.pointer = p;
    in.press_origin = p;
    in.clicked = true;
    in.hovered = true;
    return in;
}

// A drag from `from` to `to`: its start frame and its stop frame.
FormEditOutcome drag(FormEditState& state, const FormEditPage& page, ScreenPoint from,
                     ScreenPoint to, bool shift = false) {
    // The pointer is already at the end point in the start frame, and only press_origin tells
    // where the button went down. The outcome of this frame is dropped; callers see that of the
    // stop frame, while state carries the drag from one to the other.
    CanvasInput start;
    start.pointer = to;
    start.press_origin = from;
    start.drag_started = start.dragged = start.primary_down = start.any_button_down = true;
    form_editor_on_page(state, page, start);
    CanvasInput stop;
    stop.pointer = to;
    stop.press_origin = from;
    stop.drag_stopped = true;
    stop.modifiers.shift = shift;
    return form_editor_on_page(state, page, stop);
}

const engine::EditOp::AddField& added(const FormEditOutcome& out) {
    // The outcome must hold an AddField edit: an empty one may not be dereferenced, and std::get
    // throws on another kind. The reference points into `out`, so it must not outlive it.
    return std::get<engine::EditOp::AddField>(out.edit->data);
}

TEST(FormEditor, PlacesFieldsAtTheClickWithTheToolsSizeOrTheDraggedRectangle) {
    FormCanvasPage p;
    struct Case {
        const char* name;
        std::uint8_t tool;
        ScreenPoint from, to;
        engine::Rect rect;
    };
    // Screen y 592 is PDF y 200, the top edge of the first three boxes. The click makes a 14 x 14
    // check box. A drag 3 wide is too narrow to count and gives the default 144 x 22 text field,
    // while one 5 wide is used as drawn. The 180 x 36 signature would run from 600 to 780, so it
    // is shifted left to end at the page edge, 612.
    for (const Case& c : {
             Case{"check box click", 1, {100, 592}, {100, 592}, {100, 186, 114, 200}},
             Case{"3 x 40 text drag", 0, {100, 592}, {103, 632}, {100, 178, 244, 200}},
             Case{"5 x 40 text drag", 0, {100, 592}, {105, 632}, {100, 160, 105, 200}},
             Case{"signature near the right edge stays on the page", 8, {600, 100}, {600, 100},
                  {432, 656, 612, 692}},
         }) {
        FormEditState state;
        state.preparing = true;
        const FormEditPage page{p.drawn, {}, true, c.tool};
        const FormEditOutcome out = c.from == c.to
                                        ? form_editor_on_page(state, page, click_at(c.from))
                                        : drag(state, page, c.from, c.to);
        ASSERT_TRUE(out.edit) << c.name;
        EXPECT_TRUE(out.field_added) << c.name;
        const engine::Rect r = added(out).rect;
        EXPECT_NEAR(r.x0, c.rect.x0, 1e-3) << c.name;
        EXPECT_NEAR(r.y0, c.rect.y0, 1e-3) << c.name;
        EXPECT_NEAR(r.x1, c.rect.x1, 1e-3) << c.name;
        EXPECT_NEAR(r.y1, c.rect.y1, 1e-3) << c.name;
    }
}

TEST(FormEditor, DefaultFieldKeepsItsTopLeftAtTheClickOnATurnedView) {
    FormCanvasPage p;
    // The view is turned by 90 degrees, so the area on the screen is 792 x 612 while the page's
    // own width and height stay 612 x 792.
    p.placement = {{{0, 0}, {792, 612}}, 612, 792, 90};
    FormEditState state;
    state.preparing = true;
    const FormEditOutcome out =
        form_editor_on_page(state, {p.drawn, {}, true, 1}, click_at({300, 200}));
    ASSERT_TRUE(out.edit);
    const engine::Rect r = added(out).rect;
    // On the screen the box spans 300..314 x 200..214, inside the page, 14 points each way.
    EXPECT_NEAR(r.x1 - r.x0, 14, 1e-3);
    EXPECT_NEAR(r.y1 - r.y0, 14, 1e-3);
    // On a turned page the corner (x0, y0) need not be the lower left one on the screen, so the
    // smaller of the two screen coordinates is taken on each axis.
    const ScreenPoint top_left = p.drawn.page_to_screen({r.x0, r.y0});
    const ScreenPoint other = p.drawn.page_to_screen({r.x1, r.y1});
    EXPECT_NEAR(std::min(top_left.x, other.x), 300, 1e-3);
    EXPECT_NEAR(std::min(top_left.y, other.y), 200, 1e-3);
}

TEST(FormEditor, RadioButtonJoinsTheSelectedGroupWithTheFirstFreeChoice) {
    FormCanvasPage p;
    Field group = field("colour", FieldKind::Radio, {10, 10, 24, 24});
    // The group has Choice1 and Choice3. Numbering by count would give Choice3 again and clash
    // with the second widget, so the new button has to fill the gap with Choice2.
    group.widgets[0].on_state = "Choice1";
    group.widgets.push_back(group.widgets[0]);
    group.widgets[1].on_state = "Choice3";
    const std::vector<Field> fields{group};
    FormEditState state;
    state.preparing = true;
    state.selection.primary = ui::forms::SelectedWidget{"colour", 0};
    const FormEditOutcome out =
        form_editor_on_page(state, {p.drawn, fields, true, 2}, click_at({300, 300}));
    ASSERT_TRUE(out.edit);
    const auto* radio = std::get_if<engine::NewField::RadioButton>(&added(out).field.kind);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->group, "colour");
    EXPECT_EQ(radio->export_value, "Choice2");
}

TEST(FormEditor, CornerHandlesReachSixPixelsAndTopLeftWinsOnTinyWidgets) {
    // The reach includes its limit: 6 pixels from the corner hits and 6.1 misses. In the 4 x 4
    // rectangle the centre is within reach of all four corners, so the order in which they are
    // tried decides.
    const ScreenRect r{{100, 100}, {200, 150}};
    EXPECT_TRUE(corner_hit({106, 100}, r));
    EXPECT_FALSE(corner_hit({106.1f, 100}, r));
    const ScreenRect tiny{{100, 100}, {104, 104}};
    const auto hit = corner_hit({102, 102}, tiny);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->left);
    EXPECT_TRUE(hit->top);
}

TEST(FormEditor, MovesAndResizesThePrimaryWidgetByMoreThanAPixel) {
    FormCanvasPage p;
    // Screen rectangle 100..200 x 100..150.
    const std::vector<Field> fields{field("name", FieldKind::Text, {100, 642, 200, 692})};
    FormEditState state;
    state.preparing = true;
    const FormEditPage page{p.drawn, fields, true, std::nullopt};
    // Half a pixel is too little for an edit, yet the press still selects the widget. The drags
    // below work on that selection.
    EXPECT_FALSE(drag(state, page, {150, 120}, {150.5f, 120}).edit);
    EXPECT_EQ(state.selection.primary, (ui::forms::SelectedWidget{"name", 0}));

    // The pointer moves 10 right and 20 down. Screen y grows downwards and PDF y upwards, so x
    // gains 10 and y loses 20: 642..692 becomes 622..672.
    const FormEditOutcome moved = drag(state, page, {150, 120}, {160, 140});
    ASSERT_TRUE(moved.edit);
    const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(moved.edit->data);
    EXPECT_EQ(change.name, "name");
    ASSERT_TRUE(change.patch->rect);
    expect_form_rect(*change.patch->rect, {110, 622, 210, 672});
    EXPECT_EQ(change.patch->widget, 0u);

    // The move above was not applied to `fields`, so the widget still has its first rectangle.
    // Pulling its lower right corner by (20, 10) takes x1 to 220 and y0 to 632, while the upper
    // left corner stays put.
    const FormEditOutcome resized = drag(state, page, {200, 150}, {220, 160});
    ASSERT_TRUE(resized.edit);
    const auto& grown = std::get<engine::EditOp::ChangeFieldProperties>(resized.edit->data);
    expect_form_rect(*grown.patch->rect, {100, 632, 220, 692});
}

TEST(FormEditor, RubberBandAndSecondaryClicksChooseThePrimary) {
    FormCanvasPage p;
    const std::vector<Field> fields{field("a", FieldKind::Text, {100, 642, 200, 692}),
                                    field("b", FieldKind::Text, {300, 642, 400, 692})};
    const FormEditPage page{p.drawn, fields, true, std::nullopt};
    FormEditState state;
    state.preparing = true;
    // Touching a's right edge (x 200) selects it.
    drag(state, page, {200, 300}, {250, 120});
    EXPECT_EQ(state.selection.primary, (ui::forms::SelectedWidget{"a", 0}));
    EXPECT_TRUE(state.selection.others.empty());
    // With Shift the earlier selection stays.
    CanvasInput start;
    start.pointer = {380, 130};
    start.press_origin = {420, 300};
    start.drag_started = start.any_button_down = true;
    // Shift is given as it was when the button went down, and the stop frame gets it too because
    // it begins as a copy. The band covers x 380..420, which reaches b but not a, so a can only
    // remain through Shift.
    start.press_modifiers = Modifiers{.shift = true};
    form_editor_on_page(state, page, start);
    CanvasInput stop = start;
    stop.drag_started = false;
    stop.drag_stopped = true;
    stop.any_button_down = false;
    form_editor_on_page(state, page, stop);
    EXPECT_EQ(state.selection.primary, (ui::forms::SelectedWidget{"a", 0}));
    ASSERT_EQ(state.selection.others.size(), 1u);
    // A right click on a selected widget makes it primary and keeps the former one.
    CanvasInput right;
    right.pointer = {350, 120};
    right.secondary_clicked = true;
    form_editor_on_page(state, page, right);
    EXPECT_EQ(state.selection.primary, (ui::forms::SelectedWidget{"b", 0}));
    EXPECT_EQ(state.selection.others, (std::vector<ui::forms::SelectedWidget>{{"a", 0}}));
    // A click on empty space clears it; a double click on a widget asks for its properties.
    form_editor_on_page(state, page, click_at({500, 500}));
    EXPECT_FALSE(state.selection.primary);
    CanvasInput twice = click_at({150, 120});
    twice.double_clicked = true;
    EXPECT_TRUE(form_editor_on_page(state, page, twice).open_properties);
}

// The mode follows the application's form editing frame by frame; leaving it drops a field
// move under way, so that it does not land when editing is taken up again.
TEST(FormEditor, LeavingFormEditingEndsADragUnderWay) {
    FormEditState state;
    follow_form_editing(state, true);
    state.drag = FormDrag::Move;
    // A repeated call with the same mode must leave the drag alone, since the mode is followed on
    // every frame. Only the change to false below resets it.
    follow_form_editing(state, true);
    EXPECT_TRUE(state.preparing);
    EXPECT_EQ(state.drag, FormDrag::Move);
    follow_form_editing(state, false);
    EXPECT_FALSE(state.preparing);
    EXPECT_EQ(state.drag, FormDrag::None);
    follow_form_editing(state, true);
    EXPECT_TRUE(state.preparing);
    EXPECT_EQ(state.drag, FormDrag::None);
}

TEST(FormEditor, LabelsShowTheLastNamePartAtSevenToThirteenPoints) {
    EXPECT_EQ(short_field_name("form.address.street"), "street");
    EXPECT_EQ(short_field_name("total"), "total");
    // The size is 9 at scale 1 and is held between 7 and 13, so labels stay readable when zoomed
    // far out and do not swamp the fields when zoomed in.
    EXPECT_FLOAT_EQ(form_label_size(0.25f), 7);
    EXPECT_FLOAT_EQ(form_label_size(4), 13);
    EXPECT_FLOAT_EQ(form_label_size(1), 9);
}

// A name label that would cover its widget goes above it (below at the page's top edge); one
// that fits stays centred in it.
TEST(FormEditor, ALabelNeverHidesASmallWidget) {
    // A 48 x 10 text gives a 60 x 22 box, 6 pixels of padding on each side. Above the check box it
    // ends 2 pixels short of the widget, at 98, and starts at 76. For the widget at y 5 that place
    // would begin at -19, off the page, so the label goes 2 pixels below the widget's bottom, at
    // 21.
    const ScreenRect page{{0, 0}, {600, 800}};
    const struct {
        const char* what;
        ScreenRect widget;
        ScreenRect label;
    } cases[] = {
        {"wide text field", {{100, 100}, {300, 130}}, {{170, 104}, {230, 126}}},
        {"check box", {{100, 100}, {114, 114}}, {{100, 76}, {160, 98}}},
        {"check box at the top edge", {{100, 5}, {114, 19}}, {{100, 21}, {160, 43}}},
    };
    for (const auto& c : cases) {
        const ScreenRect label = field_label_box(c.widget, 48, 10, page);
        EXPECT_EQ(label.min.x, c.label.min.x) << c.what;
        EXPECT_EQ(label.min.y, c.label.min.y) << c.what;
        EXPECT_EQ(label.max.x, c.label.max.x) << c.what;
        EXPECT_EQ(label.max.y, c.label.max.y) << c.what;
        // The comparisons are strict, so boxes that merely touch do not overlap. The wide field is
        // the one case where the label is meant to lie on its widget.
        const bool overlaps = label.min.x < c.widget.max.x && c.widget.min.x < label.max.x &&
                              label.min.y < c.widget.max.y && c.widget.min.y < label.max.y;
        EXPECT_EQ(overlaps, std::string_view(c.what) == "wide text field") << c.what;
    }
}

// --- Filling ---

FillOutcome click_field(const Field& f, ScreenPoint at, Modifiers modifiers = {},
                        bool may_fill = true) {
    // The page is built once and shared by all calls, while the field list is made anew from the
    // caller's field. A click does not change that field, so tests set its value themselves
    // between clicks.
    static FormCanvasPage p;
    const std::vector<Field> fields{f};
    CanvasInput in = click_at(at);
    in.modifiers = modifiers;
    return fill_fields_on_page({p.drawn, fields, may_fill, false}, in);
}

// The variant of the value a click stored.
auto value_of(const FillOutcome& out) {
    // There must be a FillField edit in the outcome. The plain auto return type copies the value,
    // which lets callers pass a temporary outcome and still read the result.
    return std::get<engine::EditOp::FillField>(out.edit->data).value.value;
}

TEST(FormFilling, ChecksAndRadioButtons) {
    Field check = field("agree", FieldKind::CheckBox, {100, 642, 120, 662});
    check.value = {"Off"};
    // Screen (110, 140) is PDF (110, 652), inside the widget's 642..662. The click stores the
    // opposite of the current state: "Off" becomes checked and "Yes" becomes unchecked.
    EXPECT_EQ(std::get<engine::FieldValue::Check>(value_of(click_field(check, {110, 140}))).checked,
              true);
    check.value = {"Yes"};
    EXPECT_EQ(std::get<engine::FieldValue::Check>(value_of(click_field(check, {110, 140}))).checked,
              false);

    Field radio = field("size", FieldKind::Radio, {100, 642, 120, 662});
    radio.widgets[0].on_state = "Large";
    // The field's value equals this button's on_state, so the button is on and a click turns the
    // group off, stored as no choice.
    radio.value = {"Large"};
    EXPECT_EQ(std::get<engine::FieldValue::Radio>(value_of(click_field(radio, {110, 140}))),
              (engine::FieldValue::Radio{std::nullopt}));
    radio.flags = field_flag_no_toggle_to_off;
    EXPECT_FALSE(click_field(radio, {110, 140}).edit);
    // The flag is still set here. It stops a chosen button from being switched off but does not
    // keep an unchosen one from being switched on.
    radio.value = {};
    EXPECT_EQ(std::get<engine::FieldValue::Radio>(value_of(click_field(radio, {110, 140}))),
              (engine::FieldValue::Radio{"Large"}));
}

TEST(FormFilling, RefusalsAndHiddenWidgets) {
    Field check = field("agree", FieldKind::CheckBox, {100, 642, 120, 662});
    check.flags = folionix::forms::kFlagReadOnly;
    const FillOutcome read_only = click_field(check, {110, 140});
    EXPECT_FALSE(read_only.edit);
    EXPECT_EQ(read_only.notice, (FillNotice{1, "agree"}));
    EXPECT_EQ(read_only.cursor, PointerShape::NotAllowed);
    // Clearing the flag leaves may_fill as the only reason to refuse. That notice carries no field
    // name, unlike the read-only one, which names the field.
    check.flags = 0;
    EXPECT_EQ(click_field(check, {110, 140}, {}, false).notice, (FillNotice{0, ""}));
    const FillOutcome hidden =
        click_field(field("agree", FieldKind::CheckBox, {100, 642, 120, 662}, true), {110, 140});
    EXPECT_FALSE(hidden.edit);
    // A hidden widget does not claim the pointer either, so the click stays free for whatever else
    // handles it.
    EXPECT_FALSE(hidden.pointer_taken);
    EXPECT_EQ(click_field(field("name", FieldKind::Text, {100, 642, 200, 662}), {110, 140}).cursor,
              PointerShape::Text);
}

TEST(FormFilling, ListBoxRows) {
    // The first row shown, from the top index and the selected rows (five options, three rows).
    struct Case {
        std::vector<std::uint64_t> selected;
        std::uint64_t first;
    };
    // With three rows in view, selected row 4 needs the first row to be 2, which shows rows 2 to
    // 4. Rows 1 and 2 are already in view from 0, and so is row 0 in {0, 4}, so the top index
    // stays.
    for (const Case& c : {Case{{}, 0}, Case{{4}, 2}, Case{{0, 4}, 0}, Case{{1, 2}, 0}}) {
        EXPECT_EQ(first_list_row(0, c.selected, 3, 5), c.first);
    }
    EXPECT_EQ(first_list_row(4, {}, 3, 5), 2u);  // never past the last full page of rows
    // A box lower than one row still counts as showing one.
    EXPECT_EQ(visible_list_rows(1, 2, 13.8), 1u);
    EXPECT_EQ(visible_list_rows(44, 2, 13.8), 3u);

    // A list box 44 points high at the top of the page area (screen y 100 to 144).
    Field list = field("pick", FieldKind::List, {100, 648, 200, 692});
    for (const char* option : {"a", "b", "c", "d", "e", "f"}) list.options.push_back({option, option});
    // `list` is captured by reference, so the flags and values set below take effect in later
    // calls. "none" marks a click without an edit, which an empty list could not tell apart from
    // an edit that selects nothing.
    const auto clicked_rows = [&](float y, Modifiers m = {}) {
        const FillOutcome out = click_field(list, {150, y}, m);
        return out.edit ? std::get<engine::FieldValue::Choice>(value_of(out)).selected
                        : std::vector<std::string>{"none"};
    };
    EXPECT_EQ(clicked_rows(101.5f), std::vector<std::string>{"none"});  // inside the top inset
    // The sum is the box top, the inset, two full rows and one pixel more, 130.6 in all, which
    // falls in the third row, "c".
    EXPECT_EQ(clicked_rows(100 + 2 + 13.8f * 2 + 1), std::vector<std::string>{"c"});
    list.flags = field_flag_multi_select;
    list.value = {"b"};
    EXPECT_EQ(clicked_rows(100 + 2 + 13.8f * 2 + 1, Modifiers{.shift = true}),
              (std::vector<std::string>{"b", "c"}));
    // Ctrl toggles the clicked row alone: "c" is already selected, so it drops out and "a" stays.
    list.value = {"a", "c"};
    EXPECT_EQ(clicked_rows(100 + 2 + 13.8f * 2 + 1, Modifiers{.ctrl = true}),
              std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace folionix::ui::canvas
