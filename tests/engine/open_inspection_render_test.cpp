// Opening through the page parser's structure inspection, as the program opens a file: its
// refusals, the damaged files the session's own parse still opens, and the report it keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

using ::folionix::testing::kCorpus;

cos::SharedBuffer read_file(const std::filesystem::path& path) {
    return cos::make_buffer(::folionix::testing::read_file_bytes(path));
}

// The inspection the program installs, told apart by a warning of its own in its report.
constexpr const char* kMark = "read by the open's inspection";
StructureInspection marked_inspection(std::atomic<int>& calls) {
    return [&calls](const cos::SharedBuffer& bytes, const std::optional<std::string>& password,
                    const render::inspect::InspectionSteps& steps) {
        ++calls;
        auto report = render::inspect::inspect_structure(bytes, password, steps);
        if (report) report->warnings.push_back(kMark);
        return report;
    };
}

class OpeningInspected : public ::testing::Test {
protected:
    void SetUp() override {
        if (!::folionix::testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
        engine.structure_inspection = marked_inspection(calls);
    }
    std::atomic<int> calls{0};
    Engine engine;
};

// A page tree emptied in a file whose four page objects remain.
cos::SharedBuffer emptied_page_tree() {
    const cos::SharedBuffer built = read_file(kCorpus / "pages/cropped-text.pdf");
    auto damaged = cos::Document::open(built, cos::PasswordCredentials{});
    const auto catalog = damaged->resolve_dict(cos::Object(*damaged->root_id()));
    const cos::ObjectId tree_id = *catalog->get("Pages")->as_reference();
    cos::Object tree = damaged->get_object(tree_id.number)->clone();
    tree.as_dict()->set("Kids", cos::Array{});
    tree.as_dict()->set("Count", 0);
    damaged->replace_object(tree_id.number, tree_id.generation, std::move(tree));
    return cos::make_buffer(*damaged->save(cos::SaveOptions{}));
}

TEST_F(OpeningInspected, RefusalsAndDamagedFilesThatStillOpen) {
    struct Case {
        const char* name;
        cos::SharedBuffer bytes;
        std::optional<std::string> password;
        std::optional<std::string> refusal;  // none: opens
        std::uint64_t pages = 0;
    };
    const auto corpus = [](const char* file) { return read_file(kCorpus / file); };
    const Case cases[] = {
        {"not a PDF", corpus("damaged/bad1-not-a-pdf.pdf"), std::nullopt,
         "the file is not a readable PDF: no readable page tree or cross-reference data was found"},
        {"truncated", corpus("damaged/bug-325-a.pdf"), std::nullopt,
         "the file is not a readable PDF: no readable page tree or cross-reference data was found"},
        {"valid, no pages", corpus("structure/empty-zero-pages.pdf"), std::nullopt,
         "the file is not a readable PDF: the document has no pages"},
        {"no password", corpus("encrypted/R3-user-view-owner-master.pdf"), std::nullopt,
         "the document is protected by a password"},
        {"wrong password", corpus("encrypted/R3-user-view-owner-master.pdf"), "nope",
         "the password is incorrect"},
        {"user password", corpus("encrypted/R3-user-view-owner-master.pdf"), "view", std::nullopt,
         30},
        // The page parser lists no pages; the session's repair reads them.
        {"xref loop", corpus("damaged/append-xref-loop.pdf"), std::nullopt, std::nullopt, 30},
        {"prev not integer", corpus("damaged/bad11-prev-not-integer.pdf"), std::nullopt,
         std::nullopt, 1},
        {"emptied page tree", emptied_page_tree(), std::nullopt, std::nullopt, 4},
        // An empty owner password opens the file for anyone; the page parser does not take it.
        {"empty owner password R5", corpus("encrypted/R5-user-asdfzxcv.pdf"), std::nullopt,
         std::nullopt, 1},
        {"empty owner password R6", corpus("encrypted/R6-user-asdfzxcv-empty-owner.pdf"),
         std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = engine.open_bytes("f.pdf", c.password, c.bytes);
        if (c.refusal) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().to_string(), *c.refusal);
            continue;
        }
        ASSERT_TRUE(opened) << opened.error().to_string();
        EXPECT_EQ(engine.find(*opened)->page_count(), c.pages);
    }
}

// The report the open's inspection read is the opened state's: nothing reads it again.
TEST_F(OpeningInspected, TheOpenedStateKeepsTheInspectionsReport) {
    const auto id = engine.open_bytes("f.pdf", std::nullopt, read_file(kCorpus / "structure/minimal.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto report = engine.find(*id)->report();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->pages.size(), 1u);
    EXPECT_NE(std::ranges::find(report->warnings, kMark), report->warnings.end());
    EXPECT_EQ(calls.load(), 1);

    // A file the page parser sees otherwise than the session (it repaired the file) has its
    // report read from the session's document.
    const auto repaired =
        engine.open_bytes("g.pdf", std::nullopt, read_file(kCorpus / "damaged/append-xref-loop.pdf"));
    ASSERT_TRUE(repaired);
    const auto own = engine.find(*repaired)->report();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pages.size(), 30u);
    EXPECT_EQ(std::ranges::find(own->warnings, kMark), own->warnings.end());
}

// An inspection whose walk fails at the open leaves the report without its fonts; asking for the
// font list inspects the document again, once, and takes the fonts only from a success.
TEST(FontListRefreshed, AReportWithoutItsFontsIsInspectedAgainOnce) {
    if (!::folionix::testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    enum class Later { Reads, Refuses, Throws };
    struct Case {
        const char* name;
        bool walk_fails_at_open;
        Later later;
        std::size_t fonts_after;
        int calls_after;  // inspections after the open's, over two asks
    };
    const Case cases[] = {
        {"gathered again", true, Later::Reads, 1, 1},
        {"refused again", true, Later::Refuses, 0, 1},
        {"crashes again", true, Later::Throws, 0, 1},
        {"gathered at open", false, Later::Reads, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        bool opening = true;
        Engine engine;
        engine.structure_inspection = [&](const cos::SharedBuffer& bytes,
                                          const std::optional<std::string>& password,
                                          const render::inspect::InspectionSteps& steps)
            -> std::expected<render::inspect::StructureReport, render::inspect::StructureError> {
            ++calls;
            if (opening) {
                auto report = render::inspect::inspect_structure(bytes, password, steps);
                if (report && c.walk_fails_at_open) {
                    report->fonts.clear();
                    report->fonts_not_gathered = true;
                }
                return report;
            }
            if (c.later == Later::Throws) throw std::runtime_error("parser fault");
            if (c.later == Later::Refuses)
                return std::unexpected(render::inspect::StructureError{});
            return render::inspect::inspect_structure(bytes, password, steps);
        };
        const cos::SharedBuffer bytes = read_file(kCorpus / "structure/minimal.pdf");
        const auto id = engine.open_bytes("f.pdf", std::nullopt, bytes);
        const auto other = engine.open_bytes("g.pdf", std::nullopt, bytes);
        ASSERT_TRUE(id && other);
        opening = false;
        ASSERT_TRUE(engine.find(*id)->report() && engine.find(*other)->report());
        EXPECT_EQ(engine.find(*id)->font_list_not_gathered(), c.walk_fails_at_open);

        engine.refresh_font_list(*id);
        engine.refresh_font_list(*id);
        const auto report = engine.find(*id)->report();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->fonts.size(), c.fonts_after);
        EXPECT_FALSE(report->fonts_not_gathered);
        EXPECT_FALSE(engine.find(*id)->font_list_not_gathered());
        EXPECT_EQ(calls - 2, c.calls_after);  // the two opens inspected once each
        // The other document keeps its own report and mark.
        EXPECT_EQ(engine.find(*other)->font_list_not_gathered(), c.walk_fails_at_open);
    }
}

}  // namespace
}  // namespace folionix::engine
