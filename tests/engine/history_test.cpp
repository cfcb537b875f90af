// Committed changes as revisions: the cap, redo clearing, failures that change nothing, and the
// modified flag across saves.
#include <gtest/gtest.h>

#include "session_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::mark_of;
using testing::set_mark;

// Commits, undoes, redoes, saves and reloads one small PDF, then reads the outcome from the
// OpenDocument that the engine holds. SetUp opens the file anew for each test and keeps its id,
// which the engine calls and doc() depend on. set_mark writes a number into the document and
// mark_of reads it back, so the number tells which revision is current. Undo and redo return the
// label given to commit, which identifies the step taken.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping or failing an ASSERT in SetUp keeps the test body from running, so the tests
        // can rely on id naming an open document.
        if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
        auto opened = engine.open_bytes("minimal.pdf", std::nullopt,
                                        testing::read_file(testing::kCorpus / "structure/minimal.pdf"));
        ASSERT_TRUE(opened) << opened.error().to_string();
        id = *opened;
    }
    const OpenDocument& doc() const { return *engine.find(id); }

    Engine engine = fixed_clock_engine();
    std::uint64_t id = 0;
};

TEST_F(History, UndoAndRedoStepThroughStatesAndNameThem) {
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 1", set_mark(1)));
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 2", set_mark(2)));
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(mark_of(engine, id), 2);

    EXPECT_EQ(engine.undo(id).value(), "Mark 2");
    EXPECT_EQ(mark_of(engine, id), 1);
    EXPECT_EQ(engine.undo(id).value(), "Mark 1");
    // The opened file carries no mark, so nullopt, not 0, stands for the first state.
    EXPECT_EQ(mark_of(engine, id), std::nullopt);
    EXPECT_FALSE(doc().modified) << "back at the opened state";
    EXPECT_EQ(engine.undo(id).error(), Error::nothing_to_undo());

    EXPECT_EQ(engine.redo(id).value(), "Mark 1");
    EXPECT_EQ(engine.redo(id).value(), "Mark 2");
    EXPECT_EQ(mark_of(engine, id), 2);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(engine.redo(id).error(), Error::nothing_to_redo());
}

TEST_F(History, EveryEventRaisesTheCounter) {
    std::uint64_t last = doc().change_counter;
    // Call this once after each event: it also moves last forward, so a second call with no event
    // between would return false.
    auto raised = [&] {
        const bool up = doc().change_counter > last;
        last = doc().change_counter;
        return up;
    };
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    EXPECT_TRUE(raised());
    ASSERT_TRUE(engine.undo(id));
    EXPECT_TRUE(raised());
    ASSERT_TRUE(engine.redo(id));
    EXPECT_TRUE(raised());
    ASSERT_TRUE(engine.adopt_saved(id, engine.write_document(id).value(), std::nullopt));
    EXPECT_TRUE(raised());
    // The document was saved just before and has not changed since, yet the revert still has to
    // raise the counter. The reload below likewise passes the bytes already held.
    ASSERT_TRUE(engine.revert_to_saved(id));
    EXPECT_TRUE(raised());
    ASSERT_TRUE(engine.reload(id, doc().file_bytes));
    EXPECT_TRUE(raised());
}

TEST_F(History, KeepsTheNewestHundredRevisions) {
    // One commit more than the cap, so exactly one step falls off the front of the list, where the
    // oldest entry sits.
    for (int i = 1; i <= 101; ++i) {
        ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark " + std::to_string(i), set_mark(i)));
    }
    EXPECT_EQ(doc().undo.size(), kMaxUndo);
    EXPECT_EQ(doc().undo.front().label, "Mark 2") << "the oldest step is dropped";
    int undone = 0;
    while (engine.undo(id)) ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(mark_of(engine, id), 1) << "the first change can no longer be undone";
    // 100 undos from mark 101 end at mark 1, not at the opened state, so the document still counts
    // as modified with an empty undo list.
    EXPECT_TRUE(doc().modified);
}

TEST_F(History, NewChangeClearsRedo) {
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 1", set_mark(1)));
    ASSERT_TRUE(engine.undo(id));
    ASSERT_EQ(doc().redo.size(), 1u);
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 2", set_mark(2)));
    EXPECT_TRUE(doc().redo.empty());
    EXPECT_EQ(engine.redo(id).error(), Error::nothing_to_redo());
}

TEST_F(History, FailedChangeLeavesEverythingAsItWas) {
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 1", set_mark(1)));
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 2", set_mark(2)));
    ASSERT_TRUE(engine.undo(id));
    // Copied out as values, because doc() returns a reference to the live document and would show
    // any later change.
    const std::uint64_t counter = doc().change_counter;
    const std::uint64_t state = doc().state;

    // The change edits the copy before failing, and another throws half-way.
    const folionix::testing::DocumentChange failing = [](cos::Document& d) -> Result<void> {
        (void)set_mark(99)(d);
        return std::unexpected(Error::cancelled());
    };
    const folionix::testing::DocumentChange throwing = [](cos::Document& d) -> Result<void> {
        (void)set_mark(98)(d);
        throw std::runtime_error("boom");
    };
    EXPECT_EQ(folionix::testing::commit(engine, id, "Fail", failing).error(), Error::cancelled());
    auto thrown = folionix::testing::commit(engine, id, "Throw", throwing);
    ASSERT_FALSE(thrown);
    // commit turns an exception from the change into an error that carries its text, rather than
    // letting it through to the caller.
    EXPECT_NE(thrown.error().to_string().find("boom"), std::string::npos);

    EXPECT_EQ(mark_of(engine, id), 1);
    EXPECT_EQ(doc().change_counter, counter);
    EXPECT_EQ(doc().state, state);
    EXPECT_EQ(doc().undo.size(), 1u);
    // Mark 2 must still be there to redo: only a commit that succeeds clears the redo list.
    EXPECT_EQ(doc().redo.size(), 1u);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(folionix::testing::commit(engine, 12345, "x", set_mark(1)).error(), Error::no_such_document());
}

TEST_F(History, SavedStateIsUnmodifiedWhicheverWayItIsReached) {
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark 1", set_mark(1)));
    // Adopting the written bytes makes the current state the saved one while keeping the undo
    // steps, which the next lines use.
    ASSERT_TRUE(engine.adopt_saved(id, engine.write_document(id).value(), std::nullopt));
    EXPECT_FALSE(doc().modified);
    ASSERT_TRUE(engine.undo(id));
    EXPECT_TRUE(doc().modified) << "the opened state differs from the saved one";
    ASSERT_TRUE(engine.redo(id));
    // The flag depends on which state is current, not on how many steps were taken: redo returns
    // to the saved state and clears it again.
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(mark_of(engine, id), 1);
}

TEST_F(History, RevisionsShareTheFileBytes) {
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(i)));
    for (const UndoEntry& entry : doc().undo) {
        EXPECT_EQ(entry.document.file_bytes, doc().file_bytes);
        // The entries span several commits, yet none holds more than one change, because marking
        // again replaces the earlier change instead of adding to it.
        EXPECT_LE(entry.document.changes.size(), 1u);
    }
}

}  // namespace
}  // namespace folionix::engine
