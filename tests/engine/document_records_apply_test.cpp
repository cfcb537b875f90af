// The document-level edits through the session: each applies to a real file that qpdf still
// accepts and reads back as changed, and undoing it gives back the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

using Json = nlohmann::json;

using testing::bytes_of;

// qpdf's JSON of one key of the file, and whether qpdf --check accepts it.
struct QpdfView {
    // Starts as false, so a view that was never filled in does not pass as accepted by qpdf.
    bool sound = false;
    Json json;
};

// Parsing is told not to throw: output that is not JSON gives a discarded value, which the caller
// has to test for before it looks up a key.
QpdfView qpdf_view(const cos::SharedBuffer& bytes, const std::string& key) {
    const auto read = folionix::testing::qpdf_json(bytes->bytes(), "--json-key=" + key);
    return {read.sound, Json::parse(read.json, nullptr, false)};
}

// One edit together with the proof that it reached the file. The proof reads qpdf's output and not
// the engine's own state, so a change that was made in memory but not written would fail.
struct Case {
    const char* what;
    EditOp op;
    std::string key;  // the qpdf JSON key that shows the change
    std::function<bool(const Json&)> shows_change;
};

std::vector<Case> cases() {
    ViewSettings view;
    view.page_layout = organize::PageLayout::TwoColumnLeft;
    view.magnification = {organize::Magnification::Kind::FitPage};
    view.open_page = 1;
    Transition transition;
    transition.effect = Transition::Effect{.style = "Wipe", .direction = 90};
    transition.display_time = 4;
    // Returns an empty string when there is no bookmark at that index, since indexing a constant
    // JSON array past its end is undefined.
    const auto top_title = [](const Json& j, std::size_t i) {
        return j["outlines"].size() > i ? j["outlines"][i].value("title", "") : std::string();
    };
    // Each edit starts from the unchanged file, because the test undoes the one before. The file
    // has two top-level bookmarks: deleting {1} leaves one, and moving {1} to index 0 of the top
    // level brings the second title to the front. Text strings in qpdf's JSON carry a "u:" prefix,
    // hence "u:A-".
    return {
        {"page labels", EditOp::SetPageLabels{"A-", 0, 1, 1, 0}, "pagelabels",
         [](const Json& j) { return j["pagelabels"][0]["label"].value("/P", "") == "u:A-"; }},
        {"title", EditOp::SetMetadata{"Title", "New title"}, "qpdf",
         [](const Json& j) { return j.dump().find("New title") != std::string::npos; }},
        {"initial view", EditOp::ChangeInitialView{view}, "qpdf",
         [](const Json& j) { return j.dump().find("/TwoColumnLeft") != std::string::npos; }},
        {"transitions", EditOp::SetPageTransitions{{0, 1}, transition}, "qpdf",
         [](const Json& j) { return j.dump().find("/Wipe") != std::string::npos; }},
        {"add bookmark", EditOp::AddBookmark{{}, "Added", 0, 2}, "outlines",
         [&](const Json& j) {
             // The engine counts pages from 0 and qpdf from 1, so page 2 is reported as 3, and
             // page 3 in the destination case as 4. The title is compared first, so outlines[0] is
             // only read when it exists.
             return top_title(j, 0) == "Added" && j["outlines"][0]["destpageposfrom1"] == 3;
         }},
        {"rename bookmark", EditOp::RenameBookmark{{1}, "Renamed"}, "outlines",
         [&](const Json& j) { return top_title(j, 1) == "Renamed"; }},
        {"move bookmark", EditOp::MoveBookmark{{1}, {}, 0}, "outlines",
         [&](const Json& j) { return top_title(j, 0) == "Trepak 2 -> 15: /XYZ 66 756 3"; }},
        {"bookmark destination", EditOp::SetBookmarkDestination{{0}, 3}, "outlines",
         [](const Json& j) { return j["outlines"][0]["destpageposfrom1"] == 4; }},
        {"delete bookmark", EditOp::DeleteBookmark{{1}}, "outlines",
         [](const Json& j) { return j["outlines"].size() == 1; }},
    };
}

TEST(DocumentRecordEdits, ApplyReadBackAndUndoToTheSameBytes) {
    const auto file = testing::kCorpus / "structure/page-labels-and-outlines.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    // Without qpdf on the machine the edits are still applied, saved and undone; only the checks
    // on qpdf's output are left out.
    const bool qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
    // The test compares saved files byte for byte, so the time of saving must not show up in them.
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("labels.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id) << id.error().to_string();
    // The baseline is a rewritten save and not the bytes of the corpus file, because rewriting may
    // lay the same content out differently.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);
    for (const Case& c : cases()) {
        const auto applied = engine.apply_change(*id, c.op);
        // The test ends at the first edit that fails, since the undo below would then have no step
        // of its own to take back.
        ASSERT_TRUE(applied) << c.what << ": " << applied.error().to_string();
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed) << c.what;
        if (qpdf) {
            const QpdfView view = qpdf_view(*changed, c.key);
            EXPECT_TRUE(view.sound) << c.what;
            // The discarded check comes first, so shows_change is not run on output that failed to
            // parse.
            EXPECT_TRUE(!view.json.is_discarded() && c.shows_change(view.json)) << c.what;
        }
        ASSERT_TRUE(engine.undo(*id)) << c.what;
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        // This also prepares the next round: an edit that left a trace behind would alter the
        // starting point of the cases after it.
        EXPECT_EQ(bytes_of(*undone), bytes_of(*original)) << c.what;
    }
}

TEST(DocumentRecordEdits, FailuresLeaveNoStep) {
    Engine engine;
    const auto id =
        engine.open_bytes("two.pdf", std::nullopt, testing::build_fixture({.pages = 2}));
    ASSERT_TRUE(id);
    // Each message is built from the rejected value. Page index 99 is reported as page 100, since
    // messages count from 1, while a bookmark is named by its path, [0].
    const std::vector<std::pair<EditOp, std::string>> refusals = {
        {EditOp::AddBookmark{{}, "x", 0, 99}, "page 100 does not exist"},
        {EditOp::BookmarksFromStructure{},
         "this document has no tagged headings to make bookmarks from"},
        {EditOp::SetPageLabels{"", 0, 1, 1, 9}, "unknown page-label style 9"},
        {EditOp::SetMetadata{"bad name", "v"}, "a custom property name can't contain ' '"},
        {EditOp::RenameBookmark{{0}, "x"}, "there is no bookmark at [0]"},
    };
    for (const auto& [op, text] : refusals) {
        const auto result = engine.apply_change(*id, op);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().to_string(), text);
    }
    // Undo fails when there is nothing to take back, so this one call shows that none of the five
    // refused edits recorded a step.
    EXPECT_FALSE(engine.undo(*id)) << "no step was recorded";
}

}  // namespace
}  // namespace folionix::engine
