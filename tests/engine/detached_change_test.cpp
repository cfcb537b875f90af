#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/commands/edit_op.hpp"
#include "engine/session/detached_change.hpp"
#include "engine/session/detached_save.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

using testing::kCorpus;
using testing::read_file;

class DetachedChanges : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_corpus()) GTEST_SKIP() << "no corpus";
    }
    std::uint64_t open() {
        auto id = engine.open_bytes("minimal.pdf", std::nullopt,
                                    read_file(kCorpus / "structure/minimal.pdf"));
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    Engine engine;
};

const EditOp kRotate{EditOp::RotatePages{{0}, 90}};

// A change made on a worker from the copy lands as the one revision apply_change makes: same
// page, same step, and the history goes on from it (undo, redo).
TEST_F(DetachedChanges, AChangeMadeOnAWorkerLandsAsOneRevision) {
    const std::uint64_t direct = open();
    ASSERT_TRUE(engine.apply_change(direct, kRotate));
    const std::uint64_t id = open();
    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::RotatePages{{0}, 180}}));
    ASSERT_TRUE(engine.undo(id));
    const std::uint64_t counter = engine.find(id)->change_counter;

    auto change = begin_change(engine, id, kRotate);
    ASSERT_TRUE(change) << change.error().to_string();
    Result<void> applied;
    std::thread worker([&] { applied = change->apply(); });
    worker.join();
    ASSERT_TRUE(applied) << applied.error().to_string();
    EXPECT_EQ(engine.find(id)->pages.at(0).rotation, 0) << "the session's state is untouched";

    ASSERT_TRUE(end_change(engine, *change, true));
    const OpenDocument& doc = *engine.find(id);
    const OpenDocument& same = *engine.find(direct);
    EXPECT_EQ(doc.pages.at(0).rotation, same.pages.at(0).rotation);
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo.back().label, same.undo.back().label);
    EXPECT_TRUE(doc.redo.empty()) << "a new change ends the redo history";
    EXPECT_TRUE(doc.modified);
    EXPECT_GT(doc.change_counter, counter);
    ASSERT_TRUE(engine.undo(id));
    EXPECT_EQ(engine.find(id)->pages.at(0).rotation, 0);
    ASSERT_TRUE(engine.redo(id));
    EXPECT_EQ(engine.find(id)->pages.at(0).rotation, 90);
}

// While the change is made every other change and a save are refused; a change that failed or
// was given up leaves the document as it was and changeable again, and one made from a state
// that changed anyway is not taken.
TEST_F(DetachedChanges, OtherChangesWaitAndAnAbandonedChangeLeavesNothing) {
    const std::uint64_t id = open();
    auto change = begin_change(engine, id, kRotate);
    ASSERT_TRUE(change);
    const std::string refused = Error::being_changed().to_string();
    const auto refusal = [](const auto& result) {
        return result ? std::string() : result.error().to_string();
    };
    EXPECT_EQ(refusal(engine.apply_change(id, kRotate)), refused);
    EXPECT_EQ(refusal(begin_change(engine, id, kRotate)), refused);
    EXPECT_EQ(refusal(begin_save(engine, id)), refused);
    EXPECT_EQ(refusal(engine.revert_to_saved(id)), refused);
    ASSERT_TRUE(change->apply());

    ASSERT_TRUE(end_change(engine, *change, false));
    EXPECT_EQ(engine.find(id)->pages.at(0).rotation, 0);
    EXPECT_TRUE(engine.find(id)->undo.empty());
    EXPECT_FALSE(engine.find(id)->modified);

    auto again = begin_change(engine, id, kRotate);
    ASSERT_TRUE(again) << "changeable again";
    ASSERT_TRUE(again->apply());
    engine.find(id)->state = next_state_serial();
    EXPECT_FALSE(end_change(engine, *again, true));
    EXPECT_EQ(engine.find(id)->pages.at(0).rotation, 0);
    EXPECT_TRUE(engine.apply_change(id, kRotate));
}

}  // namespace
}  // namespace folionix::engine
