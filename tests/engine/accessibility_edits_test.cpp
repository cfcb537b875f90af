// The tagging edits through the session: a saved result that outside readers accept, and an undo
// that gives back the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "a11y/tags/headings.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/document_fixtures.hpp"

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
        const auto found = object.find("value");  // streams have none
        if (found != object.end() && found->is_object() && found->value("/S", "") == "/Figure")
            alts.push_back(found->value("/Alt", ""));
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

// The widgets of a saved file as qpdf lists them, and how many carry a structure parent key.
std::pair<int, int> widgets_and_keys(const std::filesystem::path& path) {
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=qpdf '" + path.string() + "' 2>/dev/null"),
        nullptr, false);
    int widgets = 0, keyed = 0;
    if (json.is_discarded()) return {-1, -1};
    const auto objects = json.find("qpdf");
    if (objects == json.end() || !objects->is_array() || objects->size() < 2) return {-1, -1};
    for (const auto& [key, object] : (*objects)[1].items()) {
        // Streams carry "stream" instead of "value": a const lookup of a missing key is undefined.
        const auto found = object.find("value");
        if (found == object.end()) continue;
        const auto& value = *found;
        if (!value.is_object() || value.value("/Subtype", "") != "/Widget") continue;
        ++widgets;
        if (value.contains("/StructParent")) ++keyed;
    }
    return {widgets, keyed};
}

int form_elements(const std::filesystem::path& path) {
    const std::string tree =
        folionix::testing::command_output("pdfinfo -struct '" + path.string() + "' 2>/dev/null");
    int count = 0;
    for (std::size_t at = tree.find(" Form\n"); at != std::string::npos; at = tree.find(" Form\n", at + 1))
        ++count;
    return count;
}

TEST(AccessibilityEdits, FormFieldsAreTaggedOnceEachAndEveryRunIsAnUndoStep) {
    struct Case {
        const char* file;
        int forms_after;     // Form elements in the saved tree; -1: one per widget
        bool all_keyed;      // every widget carries a StructParent key afterwards
    };
    // An untagged form gains a tree; a tagged one whose elements already point at its widgets
    // gains nothing.
    for (const Case& c : {Case{"forms/combobox.pdf", -1, true}, Case{"forms/field-types.pdf", 15, false},
                          Case{"forms/form-fields-and-annotations.pdf", -1, true}}) {
        SCOPED_TRACE(c.file);
        const auto file = testing::kCorpus / c.file;
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("form.pdf", std::nullopt, testing::read_file(file));
        ASSERT_TRUE(id);
        const auto original = engine.save_rewritten(*id);
        ASSERT_TRUE(original);

        const auto applied = engine.apply_change(*id, EditOp{EditOp::TagFormFields{}});
        ASSERT_TRUE(applied) << applied.error().to_string();
        const auto second = engine.apply_change(*id, EditOp{EditOp::TagFormFields{}});
        ASSERT_TRUE(second) << second.error().to_string();
        const auto tagged = engine.save_rewritten(*id);
        ASSERT_TRUE(tagged);
        const auto path = written_to_temp(*tagged, "folionix-tag-fields");
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
        const auto [widgets, keyed] = widgets_and_keys(path);
        ASSERT_GT(widgets, 0);
        EXPECT_EQ(form_elements(path), c.forms_after < 0 ? widgets : c.forms_after);
        if (c.all_keyed) EXPECT_EQ(keyed, widgets);
        std::filesystem::remove(path);

        ASSERT_TRUE(engine.undo(*id));
        ASSERT_TRUE(engine.undo(*id));
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(saved_bytes_of(*undone), saved_bytes_of(*original));
    }
}

TEST(AccessibilityEdits, TaggingFormFieldsOfADocumentWithoutFieldsIsRefused) {
    const auto file = testing::kCorpus / "tagged/tagged-mcr-objr.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("tagged.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    const auto refused = engine.apply_change(*id, EditOp{EditOp::TagFormFields{}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the document has no form fields on its pages");
}

}  // namespace
}  // namespace folionix::engine
