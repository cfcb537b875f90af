// Page marks and flattening through the session: each edit applies to a real file that qpdf
// still accepts, shows in the page content, and undoing gives back the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codec/encode.hpp"
#include "engine/commands/command_registry.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

using folionix::testing::QpdfJson;
using testing::bytes_of;
using testing::qpdf_objects;

// All cases share one open document: each applies its edits, saves, checks the saved file, takes
// the edits back and saves once more. A case may therefore only start once the one before it has
// been fully undone, and the final byte comparison proves just that.
TEST(PageMarkEdits, ApplyShowInTheFileAndUndoToTheSameBytes) {
    const auto file = testing::kCorpus / "forms/form-fields-and-annotations.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    const bool qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
    // Saves made at different moments are compared byte for byte below, so the engine's clock must
    // not move between them.
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("form.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id) << id.error().to_string();
    // The baseline is a rewritten save and not the bytes of the file on disk, because the saves
    // compared with it are rewritten too and need not be laid out as the input was.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    HeaderFooterSettings header;
    header.texts[0] = "Page <<1>>";
    EditOp::SetWatermark watermark;
    watermark.pages = {0};
    watermark.text = "DRAFT";
    EditOp::SetBackground background;
    background.pages = {0};
    // A half-transparent red picture, as a file the user chose.
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 0);
    // The buffer holds 4 x 2 pixels of four bytes, 32 in all, so i runs 0, 4, ... 28. Only red and
    // alpha are written; green and blue keep their 0. The alpha of 128 out of 255 matters: it is
    // what makes the picture need the /SMask that its case looks for.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 128;
    }
    EditOp::SetWatermark picture;
    picture.pages = {0};
    picture.picture = PictureSource{"red.png", share_bytes(*codec::write_png(4, 2, pixels)), 0};
    // The second page of another PDF file as a background.
    const cos::SharedBuffer two_pages = testing::build_fixture({.pages = 2});
    EditOp::SetBackground page_of_pdf;
    page_of_pdf.pages = {0};
    // The last field counts pages from 0, so 1 takes the second page, and the fixture is built
    // with two pages to have one.
    page_of_pdf.picture = PictureSource{
        "two.pdf", share_bytes(cos::Bytes(two_pages->bytes().begin(), two_pages->bytes().end())), 1};
    struct Case {
        const char* what;
        // Applied in this order to the same document; each one counts as a step of its own when
        // undoing.
        std::vector<EditOp> ops;
        std::string shows;  // a name the changed file holds
    };
    const std::vector<Case> cases = {
        {"header", {EditOp::SetHeaderFooter{{0}, header, false}}, "/HeaderFooter"},
        {"watermark", {watermark}, "/Watermark"},
        {"background", {background}, "/Background"},
        {"picture watermark", {picture}, "/SMask"},
        {"page of a PDF file", {page_of_pdf}, "/Form"},
        {"remove again",
         {EditOp::SetHeaderFooter{{0}, header, false}, EditOp::RemovePageMarks{0}},
         "/Wrap"},
        {"flatten", {EditOp::Flatten{true, true}}, "/Flattened"},
    };
    // The label c.what is attached to nearly every check, since a failure inside the loop would
    // otherwise not tell which edit caused it.
    for (const Case& c : cases) {
        for (const EditOp& op : c.ops) {
            const auto applied = engine.apply_change(*id, op);
            // ASSERT leaves the whole test, so no later case runs on a document that still carries
            // half of this one's edits.
            ASSERT_TRUE(applied) << c.what << ": " << applied.error().to_string();
        }
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed) << c.what;
        // Without qpdf only the look into the file is skipped; applying, saving and undoing are
        // still checked.
        if (qpdf) {
            const QpdfJson view = qpdf_objects(*changed);
            EXPECT_TRUE(view.sound) << c.what;
            // The removal leaves no wrap behind; the others show their mark.
            const bool found = view.json.find(c.shows) != std::string::npos;
            // The label decides the expectation: "remove again" must not find its name, every
            // other case must. Renaming that case means changing this line too. The std::string is
            // needed because comparing two char pointers would compare addresses and not text.
            EXPECT_EQ(found, std::string(c.what) != "remove again") << c.what;
        }
        // One undo for each edit: "remove again" has two, so the first undo brings the header back
        // and the second takes it away.
        for (std::size_t i = 0; i < c.ops.size(); ++i)
            ASSERT_TRUE(engine.undo(*id)) << c.what;
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(bytes_of(*undone), bytes_of(*original)) << c.what;
    }
}

// The same document receives every refused edit, and a single undo at the end stands for all of
// them: had any refusal recorded a step, that undo would succeed.
TEST(PageMarkEdits, RefusalsLeaveNoStep) {
    Engine engine;
    const auto id =
        engine.open_bytes("two.pdf", std::nullopt, testing::build_fixture({.pages = 2}));
    ASSERT_TRUE(id);
    EditOp::SetWatermark blank;
    blank.pages = {0};
    EditOp::SetWatermark not_a_picture;
    not_a_picture.pages = {0};
    // The two bytes "hi" begin no picture format and no PDF file. The name given here comes back
    // in the expected message.
    not_a_picture.picture = PictureSource{"notes.txt", share_bytes({'h', 'i'}), 0};
    // Pages are counted from 0 in an edit but from 1 in a message, so index 5 is reported as page
    // 6. The blank watermark has a valid page and lacks only its text, so that its refusal can
    // come from nothing else.
    const std::vector<std::pair<EditOp, std::string>> refusals = {
        {EditOp::RemovePageMarks{1}, "there is nothing to remove"},
        {blank, "type the watermark text first"},
        {not_a_picture,
         "couldn't use notes.txt: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image"},
        {EditOp::SetHeaderFooter{{5}, HeaderFooterSettings{}, false}, "page 6 does not exist"},
    };
    for (const auto& [op, text] : refusals) {
        const auto result = engine.apply_change(*id, op);
        // Must stop the test when the edit is accepted, because error() may only be read from a
        // result that holds one.
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().to_string(), text);
    }
    EXPECT_FALSE(engine.undo(*id)) << "no step was recorded";
}

TEST(PageMarkEdits, APdfFileWhoseHeaderFollowsLeadingBytesIsPlacedAsAPage) {
    Engine engine;
    const auto id =
        engine.open_bytes("two.pdf", std::nullopt, testing::build_fixture({.pages = 2}));
    ASSERT_TRUE(id);
    const cos::SharedBuffer source = testing::build_fixture({.pages = 1});
    struct Case {
        std::size_t junk;  // bytes before "%PDF-"
        bool placed;
    };
    // The cases sit on both sides of the limit: "%PDF-" is five bytes long, so after 1019 leading
    // bytes it ends at byte 1024 and the file is taken, while after 1020 it ends at 1025 and the
    // file is refused.
    for (const Case c : {Case{0, true}, Case{200, true}, Case{1019, true}, Case{1020, false}}) {
        cos::Bytes bytes(c.junk, 'x');
        // Putting bytes in front moves the whole file, so the offsets in its cross-reference data
        // no longer count from the first byte of the buffer. Placing the page needs a reader that
        // allows for the shift.
        bytes.insert(bytes.end(), source->bytes().begin(), source->bytes().end());
        EditOp::SetBackground background;
        background.pages = {0};
        background.picture = PictureSource{"wrapped.pdf", share_bytes(std::move(bytes)), 0};
        const auto applied = engine.apply_change(*id, background);
        EXPECT_EQ(applied.has_value(), c.placed) << c.junk << " leading bytes";
        // A refused edit leaves nothing to undo, so undo is asked for only after a success; it
        // gives the next case an unmarked page again.
        if (applied) {
            ASSERT_TRUE(engine.undo(*id));
        }
    }
}

// A file's own restrictions do not keep its page from being drawn as a stamp: the page is only
// read, and what it draws is copied into the open document.
TEST(PageMarkEdits, APageOfAFileThatForbidsChangesIsPlaced) {
    const auto file = testing::kCorpus / "encrypted/R2-owner-master-empty-user.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    Engine engine;
    const auto id =
        engine.open_bytes("two.pdf", std::nullopt, testing::build_fixture({.pages = 2}));
    ASSERT_TRUE(id);
    EditOp::SetWatermark mark;
    mark.pages = {0};
    // The source consists of a name, bytes and a page index. There is no place for a password, so
    // the file has to open without one.
    mark.picture = PictureSource{"restricted.pdf",
                                 share_bytes(folionix::testing::read_file_bytes(file)), 0};
    const auto applied = engine.apply_change(*id, mark);
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const folionix::testing::TempFile pdf(bytes_of(*saved));
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(bytes_of(*saved)));
    // Reads page 1 alone, the page marked above as index 0, and the closing "-" sends the text to
    // standard output, where it can be captured.
    const std::string text =
        folionix::testing::command_output("pdftotext -f 1 -l 1 '" + pdf.path() + "' -");
    EXPECT_NE(text.find("Potato 0"), std::string::npos) << text;
}

// Another tool may merge a page's content streams into one (qpdf --coalesce-contents): the
// watermark's block stays in the content but its stream's tag is gone, and removal finds marks
// by that tag. "Remove watermark" is offered exactly where removal then takes the mark away.
TEST(PageMarkEdits, RemoveWatermarkIsOfferedWhereRemovalFindsTheMark) {
    const auto file = testing::kCorpus / "structure/minimal.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    if (std::system("qpdf --version >/dev/null 2>&1") != 0 ||
        std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "qpdf or pdftotext missing";
    namespace t = folionix::testing;
    Engine engine = testing::fixed_clock_engine();
    // Built in a lambda that runs at once. The checks inside are EXPECT because ASSERT returns
    // without a value and would not compile in a function that returns bytes.
    const auto marked = [&] {
        const auto id = engine.open_bytes("minimal.pdf", std::nullopt, testing::read_file(file));
        EXPECT_TRUE(id);
        EditOp::SetWatermark watermark;
        watermark.pages = {0};
        watermark.text = "DRAFT";
        EXPECT_TRUE(engine.apply_change(*id, watermark));
        const auto saved = engine.save_rewritten(*id);
        EXPECT_TRUE(saved);
        return bytes_of(*saved);
    }();
    const t::TempFolder folder;
    const std::string saved_path = folder.file("marked.pdf");
    const std::string merged_path = folder.file("merged.pdf");
    folder.put("marked.pdf", std::string(marked.begin(), marked.end()));
    // Exit status 0 is required, and qpdf also exits with another status when it only has
    // warnings, so a warning about the saved file fails here as well.
    ASSERT_EQ(std::system(("qpdf --coalesce-contents '" + saved_path + "' '" + merged_path + "'")
                              .c_str()),
              0);
    const auto page_text = [](const std::string& path) {
        return t::command_output("pdftotext -f 1 -l 1 '" + path + "' -");
    };
    // Shows that the merged file still draws the mark. Without this, the refusal expected below
    // could simply mean that merging had lost the watermark.
    ASSERT_NE(page_text(merged_path).find("DRAFT"), std::string::npos);

    struct Case {
        const char* what;
        std::string path;
        bool offered;
    };
    for (const Case& c : {Case{"as saved", saved_path, true},
                          Case{"streams merged", merged_path, false}}) {
        const auto id = engine.open_bytes("doc.pdf", std::nullopt, testing::read_file(c.path));
        ASSERT_TRUE(id) << c.what;
        for (const char* command : {"edit.watermark.remove", "edit.watermark.update"})
            EXPECT_EQ(find_command(command)->is_available(engine, *id), c.offered)
                << c.what << ": " << command;
        // Applied whether or not the command was offered, so that the offer is compared with what
        // removal really does.
        const auto removed = engine.apply_change(*id, EditOp::RemovePageMarks{1});
        EXPECT_EQ(removed.has_value(), c.offered) << c.what;
        if (!removed) {
            EXPECT_EQ(removed.error().to_string(), "there is nothing to remove") << c.what;
            // The merged file ends here; what follows looks at the result of a removal that took
            // place.
            continue;
        }
        const auto after = engine.save_rewritten(*id);
        ASSERT_TRUE(after) << c.what;
        const t::TempFile pdf(bytes_of(*after));
        EXPECT_TRUE(t::qpdf_accepts_bytes(bytes_of(*after))) << c.what;
        const std::string text = page_text(pdf.path());
        EXPECT_EQ(text.find("DRAFT"), std::string::npos) << c.what << ": " << text;
        // The page's own text has to survive: an empty page would pass the check for "DRAFT" as
        // well.
        EXPECT_NE(text.find("Potato"), std::string::npos) << c.what << ": " << text;
    }
}

}  // namespace
}  // namespace folionix::engine
