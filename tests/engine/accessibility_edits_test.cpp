// The tagging edits through the session: a saved result that outside readers accept, and an undo
// that gives back the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "a11y/tags/headings.hpp"
#include "document_fixtures.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"

namespace folionix::engine {
namespace {

std::filesystem::path written_to_temp(const cos::SharedBuffer& bytes, std::string_view name) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (std::string(name) + "-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->bytes().data()),
              static_cast<std::streamsize>(bytes->bytes().size()));
    return path;
}

std::vector<std::uint8_t> saved_bytes_of(const cos::SharedBuffer& buffer) {
    return {buffer->bytes().begin(), buffer->bytes().end()};
}

TEST(AccessibilityEdits, AutomaticTaggingIsOneUndoableStep) {
    const auto file = testing::kCorpus / "structure/minimal.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("minimal.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::AutoTagText{}}));
    const auto tagged = engine.save_rewritten(*id);
    ASSERT_TRUE(tagged);
    const auto path = written_to_temp(*tagged, "folionix-autotag");
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(folionix::testing::command_output("pdfinfo -struct-text '" + path.string() + "' 2>&1"),
              "Document\n  P (block)\n    \"Potato\"\n");
    std::filesystem::remove(path);

    const auto again = engine.apply_change(*id, EditOp{EditOp::AutoTagText{}});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().to_string(),
              "the document already has a structure tree; review its existing tags instead");
    ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.save_rewritten(*id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(saved_bytes_of(*undone), saved_bytes_of(*original));
}

TEST(AccessibilityEdits, BookmarksFromTaggedHeadingsFollowTheirOrder) {
    const auto file = testing::kCorpus / "tagged/geobase-hybrid-tagged.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    const auto bytes = testing::read_file(file);
    const auto id = engine.open_bytes("geobase.pdf", std::nullopt, bytes);
    ASSERT_TRUE(id);
    auto opened = cos::Document::open(bytes, cos::Credentials{});
    ASSERT_TRUE(opened);
    const std::vector<a11y::tags::TaggedHeading> headings = a11y::tags::tagged_headings(*opened);
    ASSERT_EQ(headings.size(), 18u);

    const auto applied = engine.apply_change(*id, EditOp{EditOp::BookmarksFromStructure{}});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const auto path = written_to_temp(*saved, "folionix-bookmarks");
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=outlines '" + path.string() + "' 2>/dev/null"),
        nullptr, false);
    std::filesystem::remove(path);
    ASSERT_FALSE(json.is_discarded());
    // Depth first through the new group, as the headings came.
    std::vector<std::string> titles;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& items) {
        for (const auto& item : items) {
            titles.push_back(item.value("title", ""));
            walk(item["kids"]);
        }
    };
    walk(json["outlines"][0]["kids"]);
    ASSERT_EQ(titles.size(), headings.size());
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(titles[i], headings[i].title) << i;
}

TEST(AccessibilityEdits, AlternateTextIsWrittenIntoTheFigure) {
    const auto file = testing::kCorpus / "tagged/tagged-alt-text.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("alt.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    // Object 10 is the file's only figure.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::SetAltText{"A black square", 10}}));
    const auto refused = engine.apply_change(*id, EditOp{EditOp::SetAltText{"x", 12}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "object 12 is not a figure");
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const auto path = written_to_temp(*saved, "folionix-alt");
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=qpdf '" + path.string() + "' 2>/dev/null"),
        nullptr, false);
    std::filesystem::remove(path);
    ASSERT_FALSE(json.is_discarded());
    // The rewritten file numbers its objects anew: find the figure by its type.
    std::vector<std::string> alts;
    for (const auto& [key, object] : json["qpdf"][1].items()) {
        const auto& value = object["value"];
        if (value.is_object() && value.value("/S", "") == "/Figure") alts.push_back(value.value("/Alt", ""));
    }
    EXPECT_EQ(alts, std::vector<std::string>{"u:A black square"});
}

// Object 10 is the file's only figure: as decoration or as artifact it leaves the tags poppler
// reads, the page keeps drawing (its unslashed "EGS9 gs" included), and undo restores the bytes.
TEST(AccessibilityEdits, TheFigureLeavesTheReadingOrderInOneUndoableStep) {
    const auto file = testing::kCorpus / "tagged/tagged-alt-text.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    for (const EditOp& op : {EditOp{EditOp::MarkFigureDecorative{10}},
                             EditOp{EditOp::MarkContentAsArtifact{TagId{10, 0}}}}) {
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("alt.pdf", std::nullopt, testing::read_file(file));
        ASSERT_TRUE(id);
        const auto original = engine.save_rewritten(*id);
        ASSERT_TRUE(original);
        const auto applied = engine.apply_change(*id, op);
        ASSERT_TRUE(applied) << op.action_name().text << ": " << applied.error().to_string();
        const auto saved = engine.save_rewritten(*id);
        ASSERT_TRUE(saved);
        const auto path = written_to_temp(*saved, "folionix-artifact");
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
        const std::string tags =
            folionix::testing::command_output("pdfinfo -struct-text '" + path.string() + "' 2>&1");
        EXPECT_EQ(tags.find("Figure"), std::string::npos) << tags;
        const std::string qdf = folionix::testing::command_output(
            "qpdf --qdf --object-streams=disable '" + path.string() + "' - 2>/dev/null");
        EXPECT_NE(qdf.find("/Artifact BMC"), std::string::npos);
        EXPECT_NE(qdf.find("EGS9\ngs"), std::string::npos) << "operators written as they were read";
        std::filesystem::remove(path);
        ASSERT_TRUE(engine.undo(*id));
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(saved_bytes_of(*undone), saved_bytes_of(*original)) << op.action_name().text;
    }
}

}  // namespace
}  // namespace folionix::engine
