// Every corpus file that opens goes through a session: change, undo, redo, incremental save and a
// fresh reading that shows the change; encrypted files stay encrypted.
#include <gtest/gtest.h>

#include "session_fixtures.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

using testing::kCorpus;
using testing::mark_of;
using testing::read_file;
using testing::set_mark;

TEST(CorpusSession, ChangeUndoRedoSaveReopen) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    int sessions = 0;
    for (const folionix::testing::ManifestRow& row : folionix::testing::corpus_manifest()) {
        const std::string expected = row.expected.substr(0, row.expected.find(' '));
        if (expected != "opens" && expected != "opens-with-repair" && expected != "needs-password") {
            continue;
        }
        const auto password = folionix::testing::manifest_user_password(row.password);
        if (expected == "needs-password" && !password) continue;
        SCOPED_TRACE(row.file);
        const cos::SharedBuffer bytes = read_file(kCorpus / row.file);
        Engine engine = testing::fixed_clock_engine();
        auto opened = engine.open_bytes(row.file, password, bytes);
        if (!opened) {
            // The object layer's own corpus test decides which files must open.
            continue;
        }
        const std::uint64_t id = *opened;
        const bool encrypted = engine.find(id)->security_handler() != nullptr;
        ASSERT_TRUE(engine.commit(id, "Mark", set_mark(42)));
        ASSERT_TRUE(engine.undo(id));
        EXPECT_NE(mark_of(engine, id), 42);
        ASSERT_TRUE(engine.redo(id));
        auto saved = engine.save_incremental(id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        ASSERT_TRUE(engine.mark_saved(id, *saved, std::nullopt));
        EXPECT_FALSE(engine.find(id)->modified);

        auto reread = open_pdf_bytes_named(row.file, *saved, password);
        ASSERT_TRUE(reread) << reread.error().to_string();
        EXPECT_EQ(mark_of(*reread), 42);
        EXPECT_EQ(reread->read_handler != nullptr, encrypted);
        if (expected == "needs-password") {
            EXPECT_FALSE(open_pdf_bytes_named(row.file, *saved, std::nullopt));
        }
        ++sessions;
    }
    EXPECT_GT(sessions, 250);
}

}  // namespace
}  // namespace folionix::engine
