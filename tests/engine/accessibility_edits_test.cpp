// The tagging edits through the session: a saved result that outside readers accept, and an undo
// that gives back the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "a11y/tags/headings.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

// Applies accessibility edits to sample PDFs through an engine and lets qpdf, pdfinfo and pikepdf
// judge what the accepted edits saved. A document is opened from bytes, changed with apply_change
// and written out with save_rewritten; written_to_temp then gives the command line tools a file to
// read. Where undo or a refusal must leave no trace, the test takes one rewritten save before the
// edit and one after, and compares them byte by byte. Some refusals are checked by their exact
// message, so rewording an error breaks these tests. A missing sample file skips the test instead
// of failing it.
std::filesystem::path written_to_temp(const cos::SharedBuffer& bytes, std::string_view name) {
    // The process id keeps test processes running side by side off each other's files. Within one
    // process the same name gives the same path, and opening it again replaces the old content.
    // Deleting the file is left to the caller.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (std::string(name) + "-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->bytes().data()),
              static_cast<std::streamsize>(bytes->bytes().size()));
    // The stream is closed, and so flushed, as the function returns, so a tool started with this
    // path afterwards finds the whole file.
    return path;
}

// Copies the content into a vector, so that EXPECT_EQ on two saves compares their bytes and not
// the buffers that hold them.
std::vector<std::uint8_t> saved_bytes_of(const cos::SharedBuffer& buffer) {
    return {buffer->bytes().begin(), buffer->bytes().end()};
}

TEST(AccessibilityEdits, AutomaticTaggingIsOneUndoableStep) {
    const auto file = testing::kCorpus / "structure/minimal.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("minimal.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    // The reference for undo is a rewritten save of the unedited document, not the input file: a
    // rewrite may lay out the same objects differently, so only two rewrites can be expected to
    // match byte for byte.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::AutoTagText{}}));
    const auto tagged = engine.save_rewritten(*id);
    ASSERT_TRUE(tagged);
    const auto path = written_to_temp(*tagged, "folionix-autotag");
    // system() gives 0 only when the command ran and exited with 0. qpdf exits with 3 for mere
    // warnings, so a file it can read but complains about fails here too. The quotes keep a
    // temporary folder with spaces in its name in one argument.
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    // The whole output is compared, with the error stream merged in, so a poppler warning about
    // the new tags fails the test as well as a wrong tree.
    EXPECT_EQ(folionix::testing::command_output("pdfinfo -struct-text '" + path.string() + "' 2>&1"),
              "Document\n  P (block)\n    \"Potato\"\n");
    std::filesystem::remove(path);

    // The second run must be refused without becoming a step of its own: the single undo below has
    // to take back the first run and reach the untagged document.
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
    // A second, independent reading of the same input gives the expected titles, so they cannot be
    // affected by the edit made in the engine's session.
    auto opened = cos::Document::open(bytes, cos::Credentials{});
    ASSERT_TRUE(opened);
    const std::vector<a11y::tags::TaggedHeading> headings = a11y::tags::tagged_headings(*opened);
    // The fixed count keeps the comparison from passing on nothing: if no headings were found, two
    // empty lists would agree.
    ASSERT_EQ(headings.size(), 18u);

    const auto applied = engine.apply_change(*id, EditOp{EditOp::BookmarksFromStructure{}});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const auto path = written_to_temp(*saved, "folionix-bookmarks");
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    // The last argument turns exceptions off: bad JSON comes back as a discarded value. That lets
    // the temporary file be removed first and the failure be reported after it.
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=outlines '" + path.string() + "' 2>/dev/null"),
        nullptr, false);
    std::filesystem::remove(path);
    ASSERT_FALSE(json.is_discarded());
    // Depth first through the new group, as the headings came.
    std::vector<std::string> titles;
    // The lambda calls itself, which needs a named std::function to capture by reference. A title
    // is stored before its kids are visited, so A with kids B and C, followed by D, gives A, B, C,
    // D.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& items) {
        for (const auto& item : items) {
            titles.push_back(item.value("title", ""));
            walk(item["kids"]);
        }
    };
    // The walk starts at the kids of the first top bookmark, so the group's own title stays out of
    // the list and the rest can match the headings one to one.
    walk(json["outlines"][0]["kids"]);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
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
    // The refused edit comes after the accepted one and before the save, so the check of the saved
    // figures also shows that the refusal did not disturb the text already set.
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
    // In qpdf's JSON version 2 the first element of this array describes the file and the second
    // maps object names to objects.
    for (const auto& [key, object] : json["qpdf"][1].items()) {
        const auto found = object.find("value");  // streams have none
        // The order of the tests matters: an object's value may be a number or an array, and
        // value() throws on anything but a JSON object.
        if (found != object.end() && found->is_object() && found->value("/S", "") == "/Figure")
            alts.push_back(found->value("/Alt", ""));
    }
    // The "u:" is how qpdf's JSON marks a text string, not part of the stored text. Comparing the
    // whole list also fixes the number of figures at one.
    EXPECT_EQ(alts, std::vector<std::string>{"u:A black square"});
}

// Object 10 is the file's only figure: as decoration or as artifact it leaves the tags poppler
// reads, the page keeps drawing (its unslashed "EGS9 gs" included), and undo restores the bytes.
TEST(AccessibilityEdits, TheFigureLeavesTheReadingOrderInOneUndoableStep) {
    const auto file = testing::kCorpus / "tagged/tagged-alt-text.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
    // Both ways of taking the figure out must meet the same checks. Each gets a new engine and a
    // newly opened document, so the second does not build on the first.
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
        // Page content is normally compressed; the QDF form writes it out plainly, which is what
        // makes a plain search for operators possible.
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
// pikepdf's reading of a tagged form: widgets, widgets whose StructParent key leads through the
// parent tree to a Form element that points back at them through its object reference, and Form
// elements among the kids of the Document element the root points at.
constexpr const char* kFormTagsReader = R"(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
root = pdf.Root.StructTreeRoot
top = root.K
nums = list(root.ParentTree.Nums)
tree = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
kids = [k.objgen for k in top.K if isinstance(k, pikepdf.Dictionary)]
widgets = linked = 0
for page in pdf.pages:
    for annot in page.get("/Annots", []):
        if annot.get("/Subtype") != "/Widget":
            continue
        widgets += 1
        element = tree.get(int(annot.get("/StructParent", -1)))
        if element is None or element.S != "/Form" or element.P.objgen != top.objgen:
            continue
        if element.K.Obj.objgen == annot.objgen and element.objgen in kids:
            linked += 1
forms = sum(1 for k in top.K if isinstance(k, pikepdf.Dictionary) and k.get("/S") == "/Form")
print(top.S, widgets, linked, forms, bool(pdf.Root.MarkInfo.Marked))
)";

// The script goes to the shell inside single quotes, so it must not contain one itself. Python's
// errors are merged into the result, so a traceback shows up in the failed comparison.
std::string form_tags_read(const std::filesystem::path& path) {
    return folionix::testing::command_output("/usr/bin/python3 -c '" + std::string(kFormTagsReader) +
                                             "' '" + path.string() + "' 2>&1");
}

TEST(AccessibilityEdits, UntaggedFormsGetAFormElementPerWidgetInOneUndoStep) {
    struct Case {
        const char* file;
        int widgets;
    };
    for (const Case& c : {Case{"forms/combobox.pdf", 3}, Case{"forms/click-form.pdf", 8},
                          Case{"forms/form-fields-and-annotations.pdf", 5}}) {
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
        // Every widget carries its key now, so a second run has nothing to do and says so.
        const auto second = engine.apply_change(*id, EditOp{EditOp::TagFormFields{}});
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().to_string(), "the AcroForm has no untagged page widgets");

        const auto tagged = engine.save_rewritten(*id);
        ASSERT_TRUE(tagged);
        const auto path = written_to_temp(*tagged, "folionix-tag-fields");
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
        // One number fills three places: widgets found, widgets linked both ways with their
        // element, and Form elements in all. For combobox.pdf the line is "/Document 3 3 3 True";
        // a surplus Form element would raise only the last count.
        EXPECT_EQ(form_tags_read(path),
                  fmt::format("/Document {0} {0} {0} True\n", c.widgets));
        std::filesystem::remove(path);

        // One undo has to remove the elements of all the widgets together, and the refused second
        // run must not have used up that step.
        ASSERT_TRUE(engine.undo(*id));
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(saved_bytes_of(*undone), saved_bytes_of(*original));
    }
}

TEST(AccessibilityEdits, FormsTheTaggingCannotExtendAreRefusedUnchanged) {
    struct Case {
        const char* file;
        const char* refusal;
    };
    // The tagged forms keep their top elements in an array under the root, which leaves no one
    // Document element to take the new Form elements.
    constexpr const char* kArrayTop = "the structure tree root K must be an indirect reference";
    // The cases cover three grounds for refusal: a structure root of the wrong shape, a form with
    // no widget left to tag, and a document without form fields.
    for (const Case& c : {Case{"forms/button-set.pdf", kArrayTop}, Case{"forms/field-types.pdf", kArrayTop},
                          Case{"forms/need-appearances.pdf", kArrayTop},
                          Case{"forms/more-choices.pdf", kArrayTop},
                          Case{"forms/manual-appearances-rotated.pdf", kArrayTop},
                          Case{"forms/xfa-static-with-acroform.pdf",
                               "the AcroForm has no untagged page widgets"},
                          Case{"tagged/tagged-mcr-objr.pdf", "the PDF has no AcroForm fields"}}) {
        SCOPED_TRACE(c.file);
        const auto file = testing::kCorpus / c.file;
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus not present";
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("form.pdf", std::nullopt, testing::read_file(file));
        ASSERT_TRUE(id);
        // Saved before the attempt, so that the comparison at the end catches an edit that changes
        // some objects before it gives up.
        const auto before = engine.save_rewritten(*id);
        ASSERT_TRUE(before);
        const auto refused = engine.apply_change(*id, EditOp{EditOp::TagFormFields{}});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().to_string(), c.refusal);
        const auto after = engine.save_rewritten(*id);
        ASSERT_TRUE(after);
        EXPECT_EQ(saved_bytes_of(*after), saved_bytes_of(*before));
    }
}

}  // namespace
}  // namespace folionix::engine
