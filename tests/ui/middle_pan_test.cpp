// Grabbing the pages with the middle button: where a pan may start, what each frame scrolls, and
// what ends it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/canvas/middle_pan.hpp"

namespace folionix::ui::canvas {
namespace {

// Two corners, not a position and a size: x runs from 100 to 500 and y from 100 to 400, edges
// included, so (100, 400) starts a pan and (501, 200) does not.
const ScreenRect kVisible{{100, 100}, {500, 400}};

// The frame in which the button goes down: the press point is set and equals the pointer unless a
// test moves the pointer afterwards.
MiddlePanInput press_at(ScreenPoint at) {
    MiddlePanInput in;
    in.pointer = at;
    in.press = at;
    in.held = true;
    in.view_on_top = true;
    return in;
}

// A later frame of a hold: without a press point it can carry on a pan but not begin one.
MiddlePanInput held_at(ScreenPoint at) {
    MiddlePanInput in;
    in.pointer = at;
    in.held = true;
    in.view_on_top = true;
    return in;
}

TEST(MiddlePan, StartsOnlyAtAPressInsideTheVisibleViewOnTopWithNothingElseGoingOn) {
    const struct {
        const char* what;
        MiddlePanInput input;
        bool starts;
    } cases[] = {
        {"inside", press_at({300, 200}), true},
        {"on the edge", press_at({100, 400}), true},
        {"outside the visible part", press_at({501, 200}), false},
        {"under a popup or panel",
         [] {
             auto in = press_at({300, 200});
             in.view_on_top = false;
             return in;
         }(),
         false},
        {"while a slider is dragged",
         [] {
             auto in = press_at({300, 200});
             in.other_interaction = true;
             return in;
         }(),
         false},
        {"held without a press", held_at({300, 200}), false},
    };
    // The button is held in every case, so engaged is set even where the pan is refused; active
    // alone tells whether it started.
    for (const auto& c : cases) {
        MiddlePan pan;
        middle_pan_input(pan, c.input, kVisible);
        EXPECT_EQ(pan.active, c.starts) << c.what;
        EXPECT_TRUE(pan.engaged) << c.what;
    }
}

TEST(MiddlePan, ScrollsByThePointersMovementUntilReleasedOrOutOfTheWindow) {
    MiddlePan pan;
    MiddlePanInput first = press_at({300, 200});
    first.pointer = ScreenPoint{304, 190};  // moved within the press's own frame
    // The first step is measured from the press point (300, 200), later ones from the previous
    // pointer, as 620 - 304 = 316 shows next.
    EXPECT_EQ(middle_pan_input(pan, first, kVisible), (ScreenPoint{4, -10}));
    // Outside the view the pan goes on while the button is held.
    EXPECT_EQ(middle_pan_input(pan, held_at({620, 150}), kVisible), (ScreenPoint{316, -40}));
    MiddlePanInput release = held_at({630, 150});
    release.held = false;
    release.released = true;
    // The release frame still scrolls its last 630 - 620 = 10 points before the pan ends.
    EXPECT_EQ(middle_pan_input(pan, release, kVisible), (ScreenPoint{10, 0}));
    EXPECT_FALSE(pan.active);
    EXPECT_EQ(middle_pan_input(pan, MiddlePanInput{ScreenPoint{700, 150}}, kVisible),
              (ScreenPoint{}));
    EXPECT_FALSE(pan.engaged);

    middle_pan_input(pan, press_at({300, 200}), kVisible);
    // The button still counts as held here; the pointer leaving the window is enough to end the
    // pan and clear its last position.
    MiddlePanInput gone;
    gone.held = true;
    gone.window_has_pointer = false;
    EXPECT_EQ(middle_pan_input(pan, gone, kVisible), (ScreenPoint{}));
    EXPECT_FALSE(pan.active);
    EXPECT_EQ(pan.last, (ScreenPoint{}));

    // A frame without a usable pointer position moves nothing and keeps the pan.
    middle_pan_input(pan, press_at({300, 200}), kVisible);
    MiddlePanInput lost = held_at({0, 0});
    lost.pointer.reset();
    EXPECT_EQ(middle_pan_input(pan, lost, kVisible), (ScreenPoint{}));
    EXPECT_TRUE(pan.active);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite coordinate is handled like a missing one, since a difference taken from it would
    // be an infinite scroll.
    EXPECT_EQ(middle_pan_input(pan, held_at({inf, 200}), kVisible), (ScreenPoint{}));
}

}  // namespace
}  // namespace folionix::ui::canvas
