/*
 * Checks how synthetic input is spread over toolkit frames so that a press and its release never
 * share one. plan_frames splits a list of events up front, while InputSynthesis takes batches from
 * a shared InputQueue and splits them as frames are prepared. The queue's frame count lets a
 * sender wait until its input has been delivered.
 */
#include <gtest/gtest.h>

#include "ui/automation/input_synthesis.hpp"
#include "ui/automation/link.hpp"

namespace folionix::ui::control {
namespace {

TEST(InputPlanning, EachButtonAndKeyChangesOncePerToolkitFrame) {
    const PointerButton press{5, 6, MouseButton::Primary, true, {}};
    const PointerButton release{5, 6, MouseButton::Primary, false, {}};
    const PointerButton right{5, 6, MouseButton::Secondary, true, {}};
    const KeyEvent a_down{65, true, {}};
    const KeyEvent a_up{65, false, {}};

    // The move and the press touch different things and share a frame; the release changes the
    // primary button a second time, so it opens the next one.
    EXPECT_EQ(plan_frames({PointerMoved{1, 2}, press, release}),
              (std::vector<InputBatch>{{PointerMoved{1, 2}, press}, {release}}));
    // different buttons and keys may change together
    EXPECT_EQ(plan_frames({press, right, a_down}),
              (std::vector<InputBatch>{{press, right, a_down}}));
    // Key 65 changes three times and needs three frames; the text stays with the press it
    // followed.
    EXPECT_EQ(plan_frames({a_down, TextEvent{"a"}, a_up, a_down}),
              (std::vector<InputBatch>{{a_down, TextEvent{"a"}}, {a_up}, {a_down}}));
    // No events still give one empty frame, not an empty plan.
    EXPECT_EQ(plan_frames({}), (std::vector<InputBatch>{{}}));
}

TEST(InputPlanning, ABatchCountsAsDeliveredInItsLastFrameAndIdleFramesCountToo) {
    InputQueue shared;
    InputSynthesis synthesis;
    const std::uint32_t frames =
        shared.push_frames({InputBatch{PointerMoved{1, 1}},
                             InputBatch{PointerButton{1, 1, MouseButton::Primary, true, {}},
                                        PointerButton{1, 1, MouseButton::Primary, false, {}}}});
    // Two batches were pushed, yet the loop below ends at a count of 3, so the target includes one
    // idle frame after them.
    const std::uint64_t target = shared.frame_count() + frames;

    std::vector<std::size_t> sizes;
    std::vector<std::uint64_t> counted;
    while (shared.frame_count() < target) {
        const auto& frame = synthesis.prepare(shared);
        sizes.push_back(frame ? frame->size() : 0);
        counted.push_back(shared.frame_count());
    }
    // move; press; release (same batch, not counted until done); one idle frame
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 1, 0}));
    EXPECT_EQ(counted, (std::vector<std::uint64_t>{1, 1, 2, 3}));
}

}  // namespace
}  // namespace folionix::ui::control
