// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// A paragraph edit through the session: the new text reaches text extraction, a refusal changes
// nothing, and undo gives back the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "edit/text/collect_text_runs.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

using testing::bytes_of;

// The steps share one session, so their order matters. The edit is undone before the refusal is
// tried, which lets both final checks compare against the same baseline.
TEST(ParagraphEdits, ApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    // The baseline is a rewritten save, not the bytes read from disk, because the later saves go
    // through the same writer. Comparing with the input file would also count differences that
    // come only from rewriting it.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    // Page and block stay at their defaults, which pick the first paragraph of the first page. The
    // text is given whole: it replaces the paragraph's text and is not a patch to it.
    EditOp::EditParagraph op;
    op.text = "Rewritten by the session";
    op.edit.font_size = 14;
    op.edit.colour = Colour{0, 0, 1};
    op.edit.move = Point{10, -10};
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto changed = engine.save_rewritten(*id);
    ASSERT_TRUE(changed);
    // Only the extraction check depends on pdftotext. Where the tool is missing, the apply, undo
    // and refusal checks still run.
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        const auto path = folionix::testing::unique_temp_path("folionix-paragraph-edit.pdf");
        {
            // The inner scope closes the stream, which flushes it. Without that, pdftotext could
            // read a file whose last bytes are still in the buffer.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                      static_cast<std::streamsize>((*changed)->bytes().size()));
        }
        std::string text;
        // Line breaks of the layout don't matter, only the words and their order.
        for (const char c :
             folionix::testing::command_output("pdftotext -q '" + path.string() + "' -")) {
            // Each run of spaces, newlines and form feeds becomes one space, and leading ones are
            // dropped. "Rewritten by\nthe  session" thus reads "Rewritten by the session", and the
            // search below doesn't depend on where the larger font wraps the line.
            const bool space = c == ' ' || c == '\n' || c == '\f';
            if (!space)
                text += c;
            else if (!text.empty() && text.back() != ' ')
                text += ' ';
        }
        // EXPECT lets the test go on after a mismatch, so the temporary file is still removed.
        EXPECT_NE(text.find("Rewritten by the session"), std::string::npos) << text;
        std::filesystem::remove(path);
    }
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));

    // The text and format stay as they were when the edit succeeded, so the block index alone
    // causes the refusal. Indexes count from 0 and the message counts from 1: block 10000 is
    // reported as paragraph 10001.
    op.block = 10000;
    const auto refused = engine.apply_change(*id, EditOp{op});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("page 1 has no paragraph 10001"), std::string::npos)
        << refused.error().to_string();
    // A refused edit must leave no partial change behind. The document is back at the baseline
    // after the undo, so any leftover would show up as a byte difference here.
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

// Style ranges take the styled rewrite; its result undoes like any other edit.
TEST(ParagraphEdits, StyledRangesApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::EditParagraph op;
    op.text = "Partly bold and underlined";
    // The end of a range is exclusive. In "Partly bold and underlined" the "b" is character 7 and
    // the space after "bold" is character 11, so 7 to 11 covers exactly "bold". The face given
    // here is the one that must show up as Times-Bold below.
    op.edit.style_ranges.push_back(StyleRange{
        .start = 7, .end = 11, .standard_face = StandardFace{1, true, false}, .underline = true});
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto changed = engine.save_rewritten(*id);
    ASSERT_TRUE(changed);
    if (std::system("pdffonts -v >/dev/null 2>&1") == 0) {
        const auto path = folionix::testing::unique_temp_path("folionix-styled-edit.pdf");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                      static_cast<std::streamsize>((*changed)->bytes().size()));
        }
        const std::string fonts =
            folionix::testing::command_output("pdffonts '" + path.string() + "'");
        EXPECT_NE(fonts.find("Times-Bold"), std::string::npos) << fonts;
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
        std::filesystem::remove(path);
    }
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
    // Redo must restore the very bytes saved after the edit, not just an equivalent document. It
    // has to follow the undo directly, with no new change in between.
    ASSERT_TRUE(engine.redo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*changed));
}

// The format bar's face toggles arrive as a standard face and reach the page's fonts, also when
// the text itself is unchanged.
TEST(ParagraphEdits, StandardFaceFromTheFormatBar) {
    FOLIONIX_REQUIRE_CORPUS();
    // Here the font list is the whole point of the test, so a missing pdffonts skips all of it and
    // not just one check.
    if (std::system("pdffonts -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdffonts is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const std::vector<edit::TextBlock> paragraphs = page_text_blocks(*engine.find(*id), 0);
    ASSERT_FALSE(paragraphs.empty());

    EditOp::EditParagraph op;
    // The paragraph gets its own text back, so only the format differs. An apply that compared the
    // text alone and took this for no change would fail the font check below.
    op.text = paragraphs.front().text;
    op.edit.standard_face = ParagraphEdit::StandardFace{1, true, false};
    op.edit.alignment = 1;
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto path = folionix::testing::unique_temp_path("folionix-face-edit.pdf");
    {
        // The block ends the stream's life before pdffonts opens the file. The path is declared
        // outside because the listing and the removal need it afterwards.
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                  static_cast<std::streamsize>((*changed)->bytes().size()));
    }
    const std::string fonts = folionix::testing::command_output("pdffonts '" + path.string() + "'");
    EXPECT_NE(fonts.find("Times-Bold"), std::string::npos) << fonts;
    std::filesystem::remove(path);
}

// The plain text replacement of a paragraph, here in a font embedded as a three-glyph subset.
TEST(ParagraphEdits, ReplaceParagraphTextApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    // The shell's && makes the probe succeed only if both tools run, since the test uses both
    // without further checks.
    if (std::system("pdftotext -v >/dev/null 2>&1 && qpdf --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext or qpdf is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "inkscape.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/truetype-inkscape.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::ReplaceParagraphText op;
    // "Zanzibar" needs seven different glyphs (Z, a, n, z, i, b, r), more than a subset of three
    // can hold. The replacement therefore can't be drawn from the embedded program alone, yet the
    // text must still extract and the file must pass qpdf.
    op.text = "Zanzibar";
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto path = folionix::testing::unique_temp_path("folionix-replace-paragraph.pdf");
    {
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                  static_cast<std::streamsize>((*changed)->bytes().size()));
    }
    const std::string text =
        folionix::testing::command_output("pdftotext -q '" + path.string() + "' -");
    EXPECT_NE(text.find("Zanzibar"), std::string::npos) << text;
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    std::filesystem::remove(path);
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

// Loading a font is an edit of its own, with a refusal and an undo like the others. The bad font
// is tried first, while the document is untouched, so its check and the one after the undo share a
// baseline.
TEST(ParagraphEdits, LoadDocumentFont) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto dejavu =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // An empty result stands for a font file that isn't there, and the test is then skipped. It
    // needs a complete real font, which the four letters used for the refusal are not.
    if (dejavu.empty())
        GTEST_SKIP() << "DejaVu Sans is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::LoadDocumentFont refused_font;
    refused_font.font = share_bytes({'n', 'o', 'p', 'e'});
    EXPECT_FALSE(engine.apply_change(*id, EditOp{refused_font}));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));

    EditOp::LoadDocumentFont load;
    load.font = share_bytes(std::vector<std::uint8_t>(dejavu.begin(), dejavu.end()));
    const auto applied = engine.apply_change(*id, EditOp{load});
    ASSERT_TRUE(applied) << applied.error().to_string();
    // No text uses the font yet, so the growth shows that the load itself puts data into the saved
    // file.
    EXPECT_GT(engine.save_rewritten(*id).value()->bytes().size(), (*original)->bytes().size());
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

// Typing in a justified body paragraph of a LibreOffice document, and before a link on a
// Chromium page (the link's area and underline move with its words): undo gives back the same
// bytes, the page's content and annotations included.
TEST(ParagraphEdits, TypedWordUndoesToTheSameBytes) {
    struct Case {
        const char* path;
        const char* paragraph;  // how it begins
        const char* before;     // " stone" is typed in front of this
    };
    const Case cases[] = {
        {"tests/data/paragraphs/libreoffice-two-column.pdf", "Small harbours", " coast"},
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", " railway"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("paragraphs.pdf", std::nullopt, testing::read_file(c.path));
        ASSERT_TRUE(id) << id.error().to_string();
        const auto original = engine.save_rewritten(*id);
        ASSERT_TRUE(original);
        const OpenDocument* doc = engine.find(*id);
        ASSERT_NE(doc, nullptr);
        const auto blocks = page_text_blocks(*doc, 0);
        // The iterator points into blocks, so that vector must be a named local that outlives it.
        const auto body = std::ranges::find_if(
            blocks, [&](const edit::TextBlock& b) { return b.text.starts_with(c.paragraph); });
        ASSERT_NE(body, blocks.end());
        EditOp::EditParagraph op;
        // A paragraph's number in an edit is its position in the list from page_text_blocks, so
        // the distance from the start is the value to pass.
        op.block = static_cast<std::uint64_t>(body - blocks.begin());
        op.text = body->text;
        // The word goes in before the space that starts the match: " coast" becomes " stone
        // coast", with one space on each side. The text must contain the match, as insert throws
        // std::out_of_range when find returns npos.
        op.text.insert(op.text.find(c.before), " stone");
        ASSERT_TRUE(engine.apply_change(*id, EditOp{op}));
        // This shows that the edit really changed the file. If it did nothing, the comparison
        // after the undo would pass without testing anything.
        EXPECT_NE(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
        ASSERT_TRUE(engine.undo(*id));
        EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
    }
}

// Replacing a link's words takes the link off the page and out of the tagged page's structure
// (Chromium tags each link with an object reference to its annotation).
TEST(ParagraphEdits, ALinkWhoseWordsAreReplacedLeavesThePageAndItsTags) {
    if (std::system("qpdf --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs qpdf";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "picture-beside.pdf", std::nullopt,
        testing::read_file("tests/data/paragraphs/chromium-picture-beside.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const OpenDocument* doc = engine.find(*id);
    ASSERT_NE(doc, nullptr);
    const auto blocks = page_text_blocks(*doc, 0);
    const auto body = std::ranges::find_if(
        blocks, [](const edit::TextBlock& b) { return b.text.starts_with("Beyond the"); });
    ASSERT_NE(body, blocks.end());
    EditOp::EditParagraph op;
    op.block = static_cast<std::uint64_t>(body - blocks.begin());
    op.text = body->text;
    const std::size_t at = op.text.find("old boatyard");
    ASSERT_NE(at, std::string::npos);
    // "old boatyard" is 12 characters long, and so is "harbour road". The paragraph keeps its
    // length, so the edit can't be noticed by length alone. Changing the searched words means
    // changing the 12 too.
    op.text.replace(at, 12, "harbour road");
    // Counts the places where the text occurs in the JSON. Each search resumes one character after
    // the last hit.
    const auto count = [](const std::string& json, std::string_view what) {
        std::size_t n = 0;
        for (std::size_t pos = json.find(what); pos != std::string::npos; pos = json.find(what, pos + 1))
            ++n;
        return n;
    };
    const auto before = testing::qpdf_objects(*engine.save_rewritten(*id));
    ASSERT_TRUE(engine.apply_change(*id, EditOp{op}));
    const auto after = testing::qpdf_objects(*engine.save_rewritten(*id));
    EXPECT_TRUE(after.sound);
    EXPECT_EQ(count(before.json, "\"/OBJR\""), 6u);
    // Two object references go and the other four must stay: an edit that dropped every link's
    // tags would fail here just as one that dropped none.
    EXPECT_EQ(count(after.json, "\"/OBJR\""), 4u);
    // The link's target must be gone from the whole output, not just from the page's annotation
    // list. An annotation left behind as an unused object would still be found.
    EXPECT_EQ(count(after.json, "example.org/boatyard"), 0u);
}

}  // namespace
}  // namespace folionix::engine

namespace folionix::engine::paragraph_ranges {
namespace {

// A page of two Helvetica paragraphs, 24 points.
cos::SharedBuffer two_paragraphs() {
    // The baselines lie 200 points apart with 24 point text, so the two lines read as separate
    // paragraphs and the first one is block 0.
    const std::string content =
        "BT /F1 24 Tf 72 700 Td (Total due today) Tj ET "
        "BT /F1 24 Tf 72 500 Td (Other words) Tj ET";
    // Objects are numbered by their place in this list, starting at 1, and the references rely on
    // it: "4 0 R" is the content stream and "5 0 R" the font. A new object belongs at the end, or
    // the references must be renumbered. The stream's length is computed, so the content can
    // change freely.
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    });
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

// Writes the session's present state to a new temporary file. The caller owns that file and has to
// remove it.
std::filesystem::path saved(Engine& engine, std::uint64_t id, const char* name) {
    const auto bytes = engine.save_rewritten(id);
    EXPECT_TRUE(bytes);
    const auto path = folionix::testing::unique_temp_path(name);
    folionix::testing::write_bytes(path, (*bytes)->bytes());
    return path;
}

// Whitespace is folded so that line and page breaks don't affect a search. "Total due\ntoday\n\f"
// becomes "Total due today " with one space left at the end, so callers search in the result and
// don't compare it whole.
std::string words_of(const std::filesystem::path& path) {
    std::string text;
    for (const char c :
         folionix::testing::command_output("pdftotext -q '" + path.string() + "' -")) {
        if (c != ' ' && c != '\n' && c != '\f')
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    return text;
}

// A command the shell can't find gives a non-zero status, so this is true only when all three
// tools run. Their output is discarded to keep it out of the test log.
bool have_tools() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0 &&
           std::system("pdftotext -v >/dev/null 2>&1") == 0 &&
           std::system("mutool -v >/dev/null 2>&1") == 0;
}

// A range over characters 3 to 7 colours and enlarges only those: the runs read back say so,
// and the red ink of a drawing of the saved file lies inside that run and nowhere else.
TEST(ParagraphRanges, ARangeStylesOnlyItsCharacters) {
    if (!have_tools())
        GTEST_SKIP() << "qpdf, pdftotext or mutool is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("two.pdf", std::nullopt, two_paragraphs());
    ASSERT_TRUE(id) << id.error().to_string();
    EditOp::EditParagraph op;
    op.text = "Total due today";
    // Counting from 0, characters 3 to 6 of "Total due today" are "al d", with the end 7 left out.
    // The range starts and stops inside words, so the styling can't be rounded to whole words
    // unnoticed.
    op.edit.style_ranges.push_back(
        StyleRange{.start = 3, .end = 7, .font_size = 30.0, .colour = Colour{1, 0, 0}});
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();

    const auto runs = edit::collect_text_runs(*engine.find(*id)->document, 0);
    ASSERT_TRUE(runs);
    std::optional<std::array<double, 4>> red;
    std::string others;
    for (const edit::TextRun& run : *runs) {
        if (run.fill_colour == edit::Rgb{1, 0, 0}) {
            // The range must come back as one run. Were it split in two, each part would fail this
            // comparison.
            EXPECT_EQ(run.text, "al d");
            EXPECT_NEAR(run.font_size, 30, 1e-6);
            red = run.bounds;
        } else {
            EXPECT_EQ(run.fill_colour, (edit::Rgb{0, 0, 0})) << run.text;
            EXPECT_NEAR(run.font_size, 24, 1e-6) << run.text;
            others += run.text;
        }
    }
    // Without a red run the checks in the loop's first branch would never have been reached, so
    // its presence is tested separately. The ink test below also needs its bounds.
    ASSERT_TRUE(red);
    // The unstyled runs are joined in reading order: "Tot", "ue today" and "Other words".
    // Characters lost or repeated at either edge of the range would show here.
    EXPECT_EQ(others, "Totue todayOther words");

    const auto path = saved(engine, *id, "folionix-range-edit.pdf");
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*engine.save_rewritten(*id))->bytes()));
    const std::string text = words_of(path);
    EXPECT_NE(text.find("Total due today"), std::string::npos) << text;
    EXPECT_NE(text.find("Other words"), std::string::npos) << text;
    // At 72 dots per inch one pixel is one point, so the 612 by 792 page gives pixel positions
    // that compare directly with the run's bounds.
    const std::string ppm = folionix::testing::command_output("mutool draw -q -r 72 -F ppm -o - '" +
                                                              path.string() + "' 1 2>/dev/null");
    int width = 0, height = 0, maxval = 0, consumed = 0;
    // %n stores how many characters were read and doesn't count as a conversion, so success is 3
    // and not 4.
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed), 3);
    // One whitespace byte separates the header from the samples. For "P6\n612 792\n255\n" consumed
    // is 14 and the samples start at byte 15. The view points into ppm, which must outlive it.
    const std::string_view rgb =
        std::string_view(ppm).substr(static_cast<std::size_t>(consumed) + 1);
    std::size_t inside = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows run from the top without padding, three bytes to a pixel. The cast to unsigned
            // matters because a plain char may be signed, and a sample of 255 would then read as
            // -1.
            const auto* p =
                reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * width + x);
            // Only strong red counts. White fails on its green of 255, black on its red of 0, and
            // a half-covered edge pixel such as (255, 128, 128) on its green.
            if (p[0] < 200 || p[1] > 90 || p[2] > 90)
                continue;
            // Page space has y up, the drawing y down; a pixel of slack for antialiasing.
            const double px = x + 0.5, py = 792 - (y + 0.5);
            // The bounds are left, bottom, right and top, in points. A pixel in row 92 has its
            // centre at 792 - 92.5 = 699.5, just below the first paragraph's baseline at 700.
            const bool in = px >= (*red)[0] - 1 && px <= (*red)[2] + 1 && py >= (*red)[1] - 1 &&
                            py <= (*red)[3] + 1;
            ++(in ? inside : outside);
        }
    // Some red must be found inside the run, otherwise a blank drawing would pass the check that
    // none lies outside.
    EXPECT_GT(inside, 50u);
    EXPECT_EQ(outside, 0u);
    std::filesystem::remove(path);
}

// A range's replacement takes the place of its characters and carries its format; in a subset
// font that lacks the new letters the text still reads back whole.
TEST(ParagraphRanges, ReplacementInASubsetFont) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_tools())
        GTEST_SKIP() << "qpdf, pdftotext or mutool is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("latex.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "fonts/type1-embedded-latex.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const std::vector<edit::TextBlock> paragraphs = page_text_blocks(*engine.find(*id), 0);
    ASSERT_FALSE(paragraphs.empty());
    const std::string text = paragraphs.front().text;
    // The first space ends the first word, so the range from 0 to this index covers that word and
    // leaves the space in place.
    const std::size_t space = text.find(' ');
    ASSERT_NE(space, std::string::npos);

    EditOp::EditParagraph op;
    // The operation carries the paragraph's old text, and the new word comes only from the range.
    // Range positions count in this text, not in the result.
    op.text = text;
    // The subset stops at "y": a "Z" and "z" are new to it.
    op.edit.style_ranges.push_back(
        StyleRange{.start = 0, .end = space, .colour = Colour{0, 0, 1}, .replacement = "Zanzibar"});
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto path = saved(engine, *id, "folionix-range-subset.pdf");
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    const std::string words = words_of(path);
    // The space and everything after it must follow the new word unchanged. Of the 30 characters
    // kept for the search, 8 are "Zanzibar" and up to 22 come from the old text.
    std::string expected = "Zanzibar" + text.substr(space);
    // pdftotext may split the rest as the page lays it out; its first words are enough.
    expected = expected.substr(0, std::min<std::size_t>(expected.size(), 30));
    EXPECT_NE(words.find(expected), std::string::npos) << words;

    // A range outside the text is refused and leaves the document as it was.
    op.edit.style_ranges = {StyleRange{.start = 2, .end = text.size() + 5, .replacement = "x"}};
    // The range ends five characters past the text it counts in, and the whole edit has to be
    // refused, not cut down to fit.
    EXPECT_FALSE(engine.apply_change(*id, EditOp{op}));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::engine::paragraph_ranges
