/*
 * Drives object selection frame by frame with made-up pointer input and checks what ends up
 * selected, drawn and queued as an edit. The fixture keeps the selection, the waiting edit and the
 * object list between frames and hands them to select_objects_on_page, so a gesture is a press,
 * perhaps a held frame, and a release. The last tests call the selection directly, for its
 * per-page cache and for finding selected objects again after an edit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/tools/object_selection_rules.hpp"

namespace folionix::ui::canvas {
namespace {

// A 600 x 800 page drawn at actual size from the screen's origin: screen (x, y) is PDF
// (x, 800 - y).
struct ObjectPage {
    PageGeometry geometry = [] {
        PageGeometry g;
        g.x1 = 600;
        g.y1 = 800;
        g.width = 600;
        g.height = 800;
        return g;
    }();
    // The order of these members matters: document takes the address of geometry, and drawn is
    // built from placement and document, so each has to be initialized before the next one uses
    // it.
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement{{{0, 0}, {600, 800}}, 600, 800, 0};
    DrawnPage drawn{0, placement, document};
};

// An object on the screen rectangle (x0, y0)-(x1, y1).
SelectedObject listed_object(ObjectKind kind, std::uint64_t index, float x0, float y0, float x1,
                             float y1) {
    SelectedObject o;
    o.kind = kind;
    o.index = index;
    // The flip swaps the two y values so that the lower one still comes first: screen y 120 to 180
    // becomes PDF y 620 to 680.
    o.rect = {x0, 800.0 - y1, x1, 800.0 - y0};
    return o;
}

// One page with four objects, listed from bottom to top, and the state that outlives a frame.
// Tests set the fields first and then send input; they also pick objects by their position in this
// list, so a new entry belongs at the end.
struct ObjectFixture {
    ObjectPage page;
    std::vector<SelectedObject> objects{
        listed_object(ObjectKind::Paragraph, 0, 100, 100, 300, 200),
        listed_object(ObjectKind::AddedItem, 0, 120, 120, 180, 180),
        listed_object(ObjectKind::AddedItem, 1, 150, 150, 250, 190),  // over item 0
        listed_object(ObjectKind::ContentObject, 0, 400, 400, 500, 500),
    };
    // When set, listing the page's objects fails with this text instead of returning objects.
    std::optional<std::string> list_error;
    ObjectSelection selection;
    // The single place for a waiting edit. A finished drag puts its move here, and a test can fill
    // it beforehand to keep the move out.
    std::optional<engine::EditOp> pending;
    SingleObjectState single;
    // Changes only the page number reported to the selection; the drawn page remains page 0.
    std::uint64_t page_index = 0;

    // Runs one frame. The page description is built anew for each call, so changes a test makes to
    // single, list_error or page_index take effect with the next frame.
    ObjectSelectOutcome frame(const CanvasInput& in) {
        ObjectSelectPage p{page_index, page.drawn, {{0, 0}, {600, 800}}, {}, {}, single};
        p.list_objects = [this](std::uint64_t) -> PageObjectList {
            if (list_error)
                return std::unexpected(*list_error);
            return objects;
        };
        // The page is drawn at actual size, so a delta keeps its length and only y changes sign: 5
        // down on the screen is -5 on the page.
        p.view_delta_to_page =
            [](std::uint64_t,
               ScreenPoint d) -> std::expected<std::pair<double, double>, std::string> {
            return std::pair{static_cast<double>(d.x), static_cast<double>(-d.y)};
        };
        return select_objects_on_page(selection, p, in, pending);
    }
    // Sends only the frame in which the button goes down. Tests may send several presses in a row
    // without a release, as the modifier clicks do.
    ObjectSelectOutcome press(ScreenPoint at, bool additive = false, bool double_click = false) {
        CanvasInput in;
        in.pointer = at;
        in.primary_pressed = in.primary_down = in.any_button_down = true;
        in.press_modifiers = Modifiers{.shift = additive};
        in.double_clicked = double_click;
        return frame(in);
    }
    // The button is no longer down in this frame, and the pointer position given here is the one
    // that ends the drag.
    ObjectSelectOutcome release(ScreenPoint at, bool double_click = false) {
        CanvasInput in;
        in.pointer = at;
        in.primary_released = true;
        in.double_clicked = double_click;
        return frame(in);
    }
    // Shift is set in the press frame only, so an additive band has to remember its mode from the
    // press until the release.
    void band(ScreenPoint from, ScreenPoint to, bool additive = false) {
        press(from, additive);
        CanvasInput held;
        held.pointer = to;
        held.primary_down = held.any_button_down = true;
        frame(held);
        release(to);
    }
    // Keeps the order of selection, which the expected lists below depend on.
    std::vector<std::pair<ObjectKind, std::uint64_t>> chosen() const {
        std::vector<std::pair<ObjectKind, std::uint64_t>> out;
        for (const SelectedObject& o : selection.objects)
            out.emplace_back(o.kind, o.index);
        return out;
    }
};

using ObjK = ObjectKind;
using Chosen = std::vector<std::pair<ObjectKind, std::uint64_t>>;

TEST(ObjectSelect, RubberBandTakesTouchedObjectsAndIgnoresThinBands) {
    struct Case {
        const char* name;
        ScreenPoint from, to;
        Chosen expected;
    };
    for (const Case& c : {
             // This band meets the content object only in the corner point (500, 400), and that is
             // enough to select it.
             Case{"touches an edge", {500, 300}, {560, 400}, {{ObjK::ContentObject, 0}}},
             Case{"three wide", {350, 380}, {353, 430}, {}},
             Case{"misses", {520, 10}, {590, 90}, {}},
             Case{"crosses all",
                  {90, 90},
                  {450, 450},
                  {{ObjK::Paragraph, 0},
                   {ObjK::AddedItem, 0},
                   {ObjK::AddedItem, 1},
                   {ObjK::ContentObject, 0}}},
         }) {
        SCOPED_TRACE(c.name);
        ObjectFixture f;
        f.selection.page = 0;
        f.selection.objects = {listed_object(ObjK::AddedItem, 9, 0, 0, 1, 1)};
        f.band(c.from, c.to);  // replace mode: the old selection goes
        EXPECT_EQ(f.chosen(), c.expected);
        // An empty selection must not go on naming a page, so page is set exactly when something
        // was caught.
        EXPECT_EQ(f.selection.page.has_value(), !c.expected.empty());
        EXPECT_EQ(f.selection.drag_mode, ObjectSelection::DragMode::Idle);
    }
}

TEST(ObjectSelect, AtMostAThousandObjects) {
    for (const std::size_t count : {std::size_t{1000}, std::size_t{1001}}) {
        SCOPED_TRACE(count);
        ObjectFixture f;
        f.objects.clear();
        for (std::size_t i = 0; i < count; ++i)
            f.objects.push_back(listed_object(ObjK::ContentObject, i, 10, 10, 20, 20));
        f.band({5, 5}, {30, 30});
        // With 1001 objects under the band none is selected, rather than the first thousand, and a
        // message is set.
        EXPECT_EQ(f.selection.objects.size(), count == 1000 ? 1000u : 0u);
        EXPECT_EQ(f.selection.message.has_value(), count == 1001);

        // A modifier click on the 1001st object is refused too.
        ObjectFixture g;
        g.selection.page = 0;
        // The fillers are numbered from 100, so none of them can be mistaken for an object of the
        // fixture.
        for (std::size_t i = 0; i < 1000; ++i)
            g.selection.objects.push_back(listed_object(ObjK::AddedItem, 100 + i, 0, 0, 1, 1));
        g.press({450, 450}, true);
        EXPECT_EQ(g.selection.objects.size(), 1000u);
        EXPECT_EQ(g.selection.message, "Select at most 1000 objects at a time.");
    }
}

TEST(ObjectSelect, ModifierClicksToggleAndPreferTheTopmostObject) {
    ObjectFixture f;
    f.press({160, 160}, true);  // items 0 and 1 and the paragraph lie here: item 1 is on top
    f.press({130, 130}, true);  // item 0 over the paragraph
    f.press({280, 195}, true);  // the paragraph alone
    EXPECT_EQ(f.chosen(),
              (Chosen{{ObjK::AddedItem, 1}, {ObjK::AddedItem, 0}, {ObjK::Paragraph, 0}}));
    // A second click on item 0 takes it out again, and the other two keep their order.
    f.press({130, 130}, true);
    EXPECT_EQ(f.chosen(), (Chosen{{ObjK::AddedItem, 1}, {ObjK::Paragraph, 0}}));
    const ObjectSelectOutcome out = f.press({550, 50}, true);  // empty place: additive band
    EXPECT_EQ(f.selection.drag_mode, ObjectSelection::DragMode::Additive);
    EXPECT_TRUE(out.end_single_selections);
    EXPECT_EQ(out.make_current_page, 0u);
}

TEST(ObjectSelect, ModifierClickOnAnotherPageStartsThereWithItsSingleSelection) {
    ObjectFixture f;
    // A selection covers one page only. Clicking on page 2 drops the item from page 4 and starts
    // with the content object selected there on its own, followed by the clicked item.
    f.selection.page = 4;
    f.selection.objects = {listed_object(ObjK::AddedItem, 7, 0, 0, 1, 1)};
    f.page_index = 2;
    f.single.content_object = 0;
    f.press({160, 160}, true);
    EXPECT_EQ(f.selection.page, 2u);
    EXPECT_EQ(f.chosen(), (Chosen{{ObjK::ContentObject, 0}, {ObjK::AddedItem, 1}}));
}

// The limit itself does not count as a move: 3.0 points leave the objects alone, 3.01 move them. A
// drag of 50 points is also dropped when another edit is already waiting.
TEST(ObjectSelect, ADragMovesOnceAtReleaseOnlyBeyondThreePoints) {
    struct Case {
        float dx;
        bool something_pending;
        bool moved;
    };
    for (const Case& c :
         {Case{3.0f, false, false}, Case{3.01f, false, true}, Case{50, true, false}}) {
        SCOPED_TRACE(c.dx);
        ObjectFixture f;
        f.selection.page = 0;
        f.selection.objects = {f.objects[3], f.objects[1]};
        if (c.something_pending)
            f.pending = engine::EditOp::DeletePages{{1}};
        // The press lands on an object that is already selected, so it picks up the group instead
        // of starting a band. It must not queue anything yet.
        f.press({450, 450});
        EXPECT_EQ(f.selection.drag_kind, ObjectSelection::DragKind::Move);
        EXPECT_FALSE(f.pending.has_value() && !c.something_pending);
        // No held frame comes between, so the release has to work out the distance from its own
        // pointer position.
        f.release({450 + c.dx, 450});
        const auto* move =
            f.pending ? std::get_if<engine::EditOp::MoveObjects>(&f.pending->data) : nullptr;
        ASSERT_EQ(move != nullptr, c.moved);
        // The waiting page deletion must still be there; the move may not overwrite it.
        if (c.something_pending) {
            EXPECT_EQ(f.pending->kind(), engine::EditOp::DeletePages::number);
        }
        if (move != nullptr) {
            // The keys follow the order of selection, index before kind number: content object 0
            // is {0, 2} and added item 0 is {0, 0}.
            EXPECT_EQ(move->objects, (std::vector<engine::ObjectKey>{{0, 2}, {0, 0}}));
            EXPECT_NEAR(move->dx, c.dx, 1e-4);
            ASSERT_TRUE(f.selection.moved);
            EXPECT_NEAR((*f.selection.moved)[0].rect.x0, 400 + c.dx, 1e-4);
            EXPECT_EQ(f.selection.objects[0].rect.x0, 400);  // only the copy moves
        }
        EXPECT_EQ(f.selection.drag_mode, ObjectSelection::DragMode::Idle);
    }
}

TEST(ObjectSelect, DrawingFollowsAMoveDragAndClampsTheBand) {
    ObjectFixture f;
    f.selection.page = 0;
    f.selection.objects = {f.objects[3], f.objects[1]};
    f.press({450, 450});
    CanvasInput held;
    // The pointer goes 10 right and 5 up, so the content object at (400, 400) is drawn at (410,
    // 395) while the button is still down.
    held.pointer = ScreenPoint{460, 445};
    held.primary_down = held.any_button_down = true;
    f.frame(held);
    const ObjectSelectionDrawing moving = object_selection_drawing(f.selection, f.page.drawn, 0);
    ASSERT_EQ(moving.objects.size(), 2u);
    EXPECT_EQ(moving.objects[0], (ScreenRect{{410, 395}, {510, 495}}));
    ASSERT_TRUE(moving.group);
    // Added item 0 is drawn at (130, 115) to (190, 175). Together with the content object that
    // spans (130, 115) to (510, 495), and the group frame lies 4 points outside it: 126, 111, 514
    // and 499.
    EXPECT_NEAR(moving.group->min.x, 126, 1e-3);
    EXPECT_NEAR(moving.group->min.y, 111, 1e-3);
    EXPECT_NEAR(moving.group->max.x, 514, 1e-3);
    EXPECT_NEAR(moving.group->max.y, 499, 1e-3);
    EXPECT_TRUE(object_selection_drawing(f.selection, f.page.drawn, 1).objects.empty());

    ObjectFixture band;
    band.press({550, 750});
    // The pointer leaves the page at both its right and lower edge, and the band stops at (600,
    // 800).
    held.pointer = ScreenPoint{700, 900};
    band.frame(held);
    EXPECT_EQ(object_selection_drawing(band.selection, band.page.drawn, 0).band,
              (ScreenRect{{550, 750}, {600, 800}}));
}

TEST(ObjectSelect, DoubleClickInsideTheSelectionClearsIt) {
    ObjectFixture f;
    f.selection.page = 0;
    f.selection.objects = {f.objects[3]};
    f.press({450, 450});
    // The pointer has moved by one point, too little for a move, so the double click decides.
    f.release({451, 450}, true);
    EXPECT_TRUE(f.selection.objects.empty());
    EXPECT_EQ(f.selection.page, std::nullopt);
}

TEST(ObjectSelect, RefusalsLeaveTheSelectionAndSayWhy) {
    ObjectFixture unlisted;
    unlisted.list_error = "too many objects";
    unlisted.press({450, 450}, true);
    EXPECT_EQ(unlisted.selection.message,
              "This page contains objects that cannot be selected together.");
    // The message is cleared so that the band starts afresh; an additive band over an unlisted
    // page selects nothing either.
    unlisted.selection.message.reset();
    unlisted.band({50, 50}, {500, 500}, true);
    EXPECT_TRUE(unlisted.selection.objects.empty());

    ObjectFixture editing;
    editing.single.open_paragraph = 0;
    // The unsaved change is what blocks the click: nothing is selected, and blocked_this_frame is
    // set along with the message.
    editing.single.paragraph_changed = true;
    editing.press({450, 450}, true);
    EXPECT_TRUE(editing.selection.objects.empty());
    EXPECT_TRUE(editing.selection.blocked_this_frame);
    EXPECT_EQ(editing.selection.message,
              "Finish or discard the text being edited before selecting several objects.");

    ObjectFixture corner;  // the selected content object's resize handle keeps its corners
    corner.single.content_object = 0;
    // (405, 405) is 5 points in from the object's corner at (400, 400), so the click belongs to
    // the resize handle even with Shift held.
    corner.press({405, 405}, true);
    EXPECT_TRUE(corner.selection.objects.empty());
    corner.press({160, 160}, true);  // away from the corners: seeded with that object
    EXPECT_EQ(corner.chosen(), (Chosen{{ObjK::ContentObject, 0}, {ObjK::AddedItem, 1}}));
}

// A press on the ring just outside the open paragraph picks it up to move it and ends its
// editing, only while the paragraph holds no change; inside the ring it does nothing of the kind.
TEST(ObjectSelect, TheOpenParagraphsRingPicksItUpOnlyWithoutAChange) {
    // The paragraph's left edge is at x = 100, and each press is at a height inside it, so the
    // distance from that edge alone decides.
    struct Case {
        ScreenPoint at;
        bool changed;
        bool picked;
    };
    for (const Case& c : {
             Case{{95, 150}, false, true},    // 5 points left of its edge
             Case{{99, 150}, false, false},   // 1 point: inside the ring's inner edge
             Case{{91, 150}, false, false},   // 9 points: past the ring
             Case{{95, 150}, true, false},    // a change waits
         }) {
        SCOPED_TRACE(::testing::Message() << c.at.x << (c.changed ? " changed" : ""));
        ObjectFixture f;
        f.single.open_paragraph = 0;
        f.single.paragraph_changed = c.changed;
        const ObjectSelectOutcome out = f.press(c.at);
        // Picking up shows in two ways at once: the single selection is ended and the paragraph
        // becomes the group selection.
        EXPECT_EQ(out.end_single_selections && !f.selection.objects.empty(), c.picked);
        EXPECT_EQ(f.chosen(), (c.picked ? Chosen{{ObjK::Paragraph, 0}} : Chosen{}));
    }
}

TEST(ObjectSelect, CacheListsEachPageOnceAndEmptiesBeforeANinthPage) {
    ObjectSelection s;
    int asked = 0;
    const ListPageObjects list = [&](std::uint64_t) -> PageObjectList {
        ++asked;
        return std::vector<SelectedObject>{};
    };
    for (std::uint64_t p = 0; p < 8; ++p)
        s.page_objects(p, list);
    // Page 3 is already cached, so the list function is not asked a ninth time.
    s.page_objects(3, list);
    EXPECT_EQ(asked, 8);
    s.page_objects(8, list);
    // The ninth page finds eight entries, the cache is emptied as a whole, and only page 8 is in
    // it afterwards.
    EXPECT_EQ(s.cache.size(), 1u);
}

// After an edit that was not a move each selected object stays only when the re-read page holds
// exactly one object like it, whose place in the list it then takes.
TEST(ObjectSelect, AfterAnEditOnlyObjectsFoundOnceStaySelected) {
    using ObjK = ObjectKind;
    const SelectedObject image = listed_object(ObjK::ContentObject, 0, 10, 10, 50, 50);
    SelectedObject paragraph = listed_object(ObjK::Paragraph, 1, 100, 100, 300, 140);
    paragraph.label = "Hello";
    // Moves the left edge only, so the object's width changes as well. A difference of 0.005 still
    // passes as the same place, 0.02 does not.
    const auto shifted = [](SelectedObject o, std::uint64_t index, double dx) {
        o.index = index;
        o.rect.x0 += dx;
        return o;
    };
    SelectedObject retyped = paragraph;
    retyped.label = "Hello world";
    struct Case {
        std::vector<SelectedObject> refreshed;
        std::vector<std::uint64_t> kept;  // indices in the refreshed list's numbering
    };
    const std::vector<Case> cases = {
        {{shifted(paragraph, 0, 0.005), shifted(image, 4, 0)}, {4, 0}},  // renumbered, kept
        {{shifted(image, 0, 0.02), paragraph}, {1}},                     // the image moved
        {{image, shifted(image, 2, 0), paragraph}, {1}},                 // two like the image
        {{image, retyped}, {0}},                                         // the text changed
        {{}, {}},
    };
    for (const Case& c : cases) {
        ObjectSelection s;
        s.page = 0;
        // Results come in the order of this selection, not of the refreshed list: in the first
        // case the image is found second, with index 4, yet 4 is expected first.
        s.objects = {image, paragraph};
        s.reselect_same(c.refreshed);
        std::vector<std::uint64_t> kept;
        for (const SelectedObject& o : s.objects) kept.push_back(o.index);
        EXPECT_EQ(kept, c.kept);
        // Unlike after a move, losing one object does not drop the others; the page is forgotten
        // only when none is left.
        EXPECT_EQ(s.page.has_value(), !c.kept.empty());
    }
    ObjectSelection failed;
    failed.page = 0;
    failed.objects = {image};
    // A page that could not be read again gives nothing to compare with, so the whole selection
    // goes.
    failed.reselect_same(std::unexpected(std::string("unreadable")));
    EXPECT_TRUE(failed.objects.empty());
    EXPECT_FALSE(failed.page);
}

}  // namespace
}  // namespace folionix::ui::canvas
