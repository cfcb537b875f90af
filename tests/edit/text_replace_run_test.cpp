// Replacing one run's text: through its own font, a standard font like it, or the fallback
// faces; the saved page is read back by qpdf, poppler and MuPDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/replace_run_text.hpp"
#include "fallback_test_faces.hpp"
#include "pages/page.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::mapped_subset;
using testing::TextPage;

// Joins the text of the first page's runs with a "|" after each, so one string comparison checks
// the words and the run boundaries: a word split into "He" and "llo" reads "He|llo|", not
// "Hello|".
std::string replaced_page_runs(const cos::Document& doc) {
    std::string out;
    const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
    for (const TextRun& run : runs)
        out += run.text + "|";
    return out;
}

// The two adjacent pieces (Hel) and (lo) count as one run, so run 0 is the whole of "Hello" and
// its replacement ends up in a single Tj. The carriage return and the line feed each become one
// space, which gives the two spaces in "Howdy  you".
TEST(ReplaceRunText, ThroughTheSourceFont) {
    TextPage page(
        {"BT /F1 10 Tf 1 0 0 1 10 50 Tm (Hel) Tj (lo) Tj 1 0 0 1 10 50 Tm (Hello) Tj ET"});
    // Taken by value before the edit, so the comparison at the end shows that no font entry was
    // added.
    const cos::Object resources_before = *testing::dict_of(page.doc(), page.page).get("Resources");
    const auto added = replace_run_text(page.doc(), 0, 0, "Howdy\r\nyou");
    ASSERT_TRUE(added) << added.error().to_string();
    // An empty optional means that the run's own font could write the text; otherwise the result
    // holds the name of the font that was used instead.
    EXPECT_EQ(*added, std::nullopt);
    // The duplicate drawn over the run goes with it.
    EXPECT_EQ(decoded(page.doc(), contents_of(page.doc(), page.page)[0]),
              "BT /F1 10 Tf 1 0 0 1 10 50 Tm (Howdy  you) Tj\n  1 0 0 1 10 50 Tm  ET");
    EXPECT_EQ(*testing::dict_of(page.doc(), page.page).get("Resources"), resources_before);
}

// Four subset fonts with different names are edited in one document, so each substitution also has
// to work on a page that earlier ones have already changed. Run indices follow the order of
// drawing here and stay valid, because a replaced run remains one run.
TEST(ReplaceRunText, ThroughStandardFontsEachUnderItsOwnName) {
    TextPage page(
        {"BT /F3 10 Tf 1 0 0 1 10 80 Tm <00410042> Tj ET "
         "BT /F4 12 Tf 1 0 0 1 10 20 Tm <0041> Tj ET "
         "BT /F5 10 Tf 1 0 0 1 100 80 Tm <0041> Tj ET "
         "BT /F6 10 Tf 1 0 0 1 100 20 Tm <0042> Tj ET"});
    cos::Document& doc = page.doc();
    // These dictionaries are copies, so a change to the inner one does not reach the page by
    // itself. They are put back from the inside out: fonts into resources, resources into the
    // page, and the page into the document.
    cos::Dictionary dict = testing::dict_of(doc, page.page);
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    cos::Dictionary fonts = *resources.get("Font")->as_dict();
    const auto subset = [&](std::string_view name) { return mapped_subset(doc, name); };
    fonts.set("F3", subset("ABCDEF+Arial"));
    fonts.set("F4", subset("ABCDEF+TimesNewRoman-Bold"));
    // TeX's faces say their kind by their names only: Computer Modern Roman is a serif face,
    // its typewriter face a fixed-pitch one, and each keeps that kind.
    fonts.set("F5", subset("KNEUFH+CMR10"));
    fonts.set("F6", subset("ABCDEF+CMTT10"));
    resources.set("Font", fonts);
    dict.set("Resources", resources);
    doc.replace_object(page.page.number, 0, dict);

    // The family and the weight both come from the old font's name: Arial leads to Helvetica, and
    // the bold Times face keeps its weight as Times-Bold. These are assertions because the content
    // checks below make sense only when all four edits went through.
    ASSERT_EQ(replace_run_text(doc, 0, 0, "Cat"), Result<std::optional<std::string>>("Helvetica"));
    ASSERT_EQ(replace_run_text(doc, 0, 1, "Dog"), Result<std::optional<std::string>>("Times-Bold"));
    ASSERT_EQ(replace_run_text(doc, 0, 2, "Emu"), Result<std::optional<std::string>>("Times-Roman"));
    ASSERT_EQ(replace_run_text(doc, 0, 3, "Fox"), Result<std::optional<std::string>>("Courier"));
    const std::string content = decoded(doc, contents_of(doc, page.page)[0]);
    // The substitute is selected at the run's own size, and the old font is selected again right
    // after the text. Without that last Tf, later text relying on F3 would be read through
    // Helvetica.
    EXPECT_NE(content.find("/FXEdHelvetica 10 Tf\n(Cat) Tj\n/F3 10 Tf\n"), std::string::npos)
        << content;
    EXPECT_NE(content.find("/FXEdTimesBold 12 Tf\n(Dog) Tj\n/F4 12 Tf\n"), std::string::npos)
        << content;
    // Reading the page again shows that the new resource names resolve to the intended fonts,
    // which the operators alone cannot show.
    const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].font_name, "Helvetica");
    EXPECT_EQ(runs[1].font_name, "Times-Bold");
    EXPECT_EQ(runs[2].font_name, "Times-Roman");
    EXPECT_EQ(runs[3].font_name, "Courier");
}

TEST(ReplaceRunText, StandardFontKeepsClearOfANameHoldingAnotherFont) {
    // The page already draws "old" through a font under the name the editor's Helvetica goes by.
    TextPage page(
        {"BT /F3 10 Tf 1 0 0 1 10 80 Tm <00410042> Tj ET "
         "BT /F3 10 Tf 1 0 0 1 10 50 Tm <0041> Tj ET "
         "BT /FXEdHelvetica 10 Tf 1 0 0 1 10 20 Tm (old) Tj ET"});
    cos::Document& doc = page.doc();
    const cos::ObjectId courier = doc.add_object(testing::standard_font("Courier"));
    cos::Dictionary dict = testing::dict_of(doc, page.page);
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    cos::Dictionary fonts = *resources.get("Font")->as_dict();
    fonts.set("F3", mapped_subset(doc, "ABCDEF+Arial"));
    // The entry points to Courier although its key suggests Helvetica, so an editor that trusted
    // the key alone would write "Cat" in Courier.
    fonts.set("FXEdHelvetica", courier);
    resources.set("Font", fonts);
    dict.set("Resources", resources);
    doc.replace_object(page.page.number, 0, dict);

    // Looks the fonts up in the document on each call, since the local fonts dictionary is a copy
    // from before the edits.
    const auto page_fonts = [&] {
        const cos::Dictionary dict = testing::dict_of(doc, page.page);
        return *dict.get("Resources")->as_dict()->get("Font")->as_dict();
    };
    ASSERT_EQ(replace_run_text(doc, 0, 0, "Cat"), Result<std::optional<std::string>>("Helvetica"));
    const cos::Dictionary after_first = page_fonts();
    // The taken name must still refer to the same Courier object, or "old" would change its face.
    // The editor's font goes under the next free name, with "-1" added.
    EXPECT_EQ(*after_first.get("FXEdHelvetica"), cos::Object(courier));
    ASSERT_TRUE(after_first.get("FXEdHelvetica-1"));
    // A second edit to the same face uses the entry the first one made.
    ASSERT_EQ(replace_run_text(doc, 0, 1, "Dog"), Result<std::optional<std::string>>("Helvetica"));
    // Comparing the whole dictionary rules out a second copy of the font under a further name,
    // such as one ending in "-2".
    EXPECT_EQ(page_fonts(), after_first);
    const std::string content = decoded(doc, contents_of(doc, page.page)[0]);
    EXPECT_NE(content.find("/FXEdHelvetica-1 10 Tf\n(Dog) Tj\n/F3 10 Tf\n"), std::string::npos)
        << content;
    const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].font_name, "Helvetica");
    EXPECT_EQ(runs[2].text, "old");
    EXPECT_EQ(runs[2].font_name, "Courier");

    // The skip comes after the checks that need no outside program, so those have already run on a
    // machine without the tools.
    if (!testing::have_tools() || std::system("pdffonts -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the reference tools are missing";
    const testing::TempFile file(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(file));
    const std::string listed = folionix::testing::command_output("pdffonts " + file.path());
    // The space after the name makes the match end there: a listed "Helvetica-Bold" would not
    // satisfy "Helvetica ".
    EXPECT_NE(listed.find("Courier "), std::string::npos) << listed;
    EXPECT_NE(listed.find("Helvetica "), std::string::npos) << listed;
}

// The nearest Tf before an operation decides alone: an earlier one never stands in for it.
TEST(ReplaceRunText, LastFontSizeBeforeReadsOnlyTheNearestTf) {
    using content::Operation;
    const auto tf = [](std::vector<cos::Object> operands) {
        return Operation::make("Tf", std::move(operands));
    };
    const Operation text = Operation::make("Tj", {cos::Object::string("a")});
    const Operation f1_12 = tf({cos::Object::name("F1"), 12});
    // The index names the operation whose preceding Tf is wanted, and size is the expected answer,
    // empty when no usable size is found.
    struct Case {
        const char* what;
        std::vector<Operation> operations;
        std::size_t index;
        std::optional<double> size;
    };
    // With Tf 12, text, Tf 30, text and index 3, the search back from the last text meets 30 first
    // and stops. A malformed nearest Tf gives no size even though a good 12 stands before it. An
    // index equal to the number of operations is allowed and takes in the whole list, so index 2
    // of two operations finds the 12 at position 1.
    const std::vector<Case> cases = {
        {"no Tf before", {text, f1_12}, 1, std::nullopt},
        {"an Integer size", {f1_12, text}, 1, 12.0},
        {"a Real size, past other operations", {tf({cos::Object::name("F1"), 9.5}), text, text},
         2, 9.5},
        {"the nearest of two", {f1_12, text, tf({cos::Object::name("F2"), 30}), text}, 3, 30.0},
        {"a size that is no number", {f1_12, tf({cos::Object::name("F2"), cos::Object::name("x")}),
         text}, 2, std::nullopt},
        {"a Tf with one operand", {f1_12, tf({cos::Object::name("F2")}), text}, 2, std::nullopt},
        {"the operation at the index is not before it", {text, f1_12}, 1, std::nullopt},
        {"the index at the end", {text, f1_12}, 2, 12.0},
        {"another operator named like Tf", {Operation::make("TF", {cos::Object::name("F1"), 8}),
         text}, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(last_font_size_before(c.operations, c.index), c.size) << c.what;
}

// Q restores the font size along with the rest of the graphics state, so looking back through the
// operators for the nearest Tf would give 30 here. The substitute has to be set at 12, the size
// the run is really drawn with.
TEST(ReplaceRunText, SubstituteFontUsesTheSizeInForce) {
    // The last Tf before the text belongs to an earlier q...Q; the size in force is 12.
    TextPage page({"BT /F1 12 Tf ET q BT /F1 30 Tf ET Q BT 1 0 0 1 10 50 Tm (Hi) Tj ET"});
    // Without fallback faces (whatever this build has built in) the letter can't be written.
    ASSERT_EQ(replace_run_text(page.doc(), 0, 0, "\u0141odz", FallbackFaces{}),
              Result<std::optional<std::string>>(std::unexpected(Error::message(
                  "the paragraph's font has no glyph for \u0141 (U+0141) and this build has no "
                  "fallback font for it; choose a font that has it (Load font… or Installed "
                  "fonts…), or use an official release, which includes Folionix's fallback "
                  "fonts"))));
    // After the refused edit the run can still be edited, and the second call brings the text back
    // to "Hi" before the fallback faces are tried.
    ASSERT_TRUE(replace_run_text(page.doc(), 0, 0, "Ho"));
    ASSERT_TRUE(replace_run_text(page.doc(), 0, 0, "Hi"));
    REQUIRE_FACES(faces);
    const auto added = replace_run_text(page.doc(), 0, 0, "\u0141odz", *faces);
    ASSERT_TRUE(added) << added.error().to_string();
    EXPECT_EQ(*added, std::optional<std::string>("DejaVu Sans Type3"));
    const std::string content = decoded(page.doc(), contents_of(page.doc(), page.page)[0]);
    EXPECT_NE(content.find("/FXJp 12 Tf\n"), std::string::npos) << content;
    // The original stream has a space after this operator, so the line break in the searched text
    // picks out the Tf written after the replacement and not the one that was already there.
    EXPECT_NE(content.find("/F1 12 Tf\n"), std::string::npos) << content;
    const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "\u0141odz");
    EXPECT_TRUE(runs[0].fallback_font);  // known by its /Name as the editor's own font
}

TEST(ReplaceRunText, HebrewIsDrawnInDisplayOrderAndReadsBackLogically) {
    REQUIRE_FACES(faces);
    TextPage page({"BT /F1 12 Tf 1 0 0 1 10 50 Tm (Hi) Tj ET"});
    // The letters are stored in reading order, first letter first. On the page that first letter
    // stands rightmost, so drawing from left to right needs the reverse order, and collecting the
    // runs has to undo it.
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const auto added = replace_run_text(page.doc(), 0, 0, shalom, *faces);
    ASSERT_TRUE(added) << added.error().to_string();
    EXPECT_EQ(*added, std::optional<std::string>("Noto Sans Hebrew Type3"));
    EXPECT_EQ(replaced_page_runs(page.doc()), shalom + "|");
}

TEST(ReplaceRunText, RefusalsLeaveTheDocumentAlone) {
    TextPage page({"BT /F1 10 Tf 7 Tr 1 0 0 1 10 50 Tm (clip) Tj ET"});
    const cos::Array before = contents_of(page.doc(), page.page);
    EXPECT_EQ(replace_run_text(page.doc(), 0, 1, "x").error(),
              Error::message("page 1 has no line 2"));
    EXPECT_EQ(replace_run_text(page.doc(), 0, 0, "x").error(),
              Error::message("text used as a clipping path cannot be edited: its glyphs mask the "
                             "artwork behind them"));
    EXPECT_EQ(replace_run_text(page.doc(), 4, 0, "x").error(), Error::page_missing(4));
    // Checked once after all three refusals, so a change made by any of them before it gave up
    // would show here.
    EXPECT_EQ(contents_of(page.doc(), page.page), before);
}

// The double-quote operator does four things: it sets word spacing to 2 and character spacing to
// 1, moves down by the leading, and shows its string. With a leading of 12, (b) sits at 68, below
// (a) at 80.
TEST(ReplaceRunText, OperatorsThatMoveToTheNextLineKeepDoingSo) {
    TextPage page({"BT /F1 10 Tf 12 TL 1 0 0 1 10 80 Tm (a) Tj 0 0 1 rg 2 1 (b) \" ET"});
    ASSERT_TRUE(replace_run_text(page.doc(), 0, 1, "c"));
    const std::string content = decoded(page.doc(), contents_of(page.doc(), page.page)[0]);
    // The spacings stay in force after the operator and T* moves the line start, so text that
    // follows depends on all three. They must also come before the Tj, as the new text is drawn
    // with them.
    EXPECT_NE(content.find("2 Tw\n1 Tc\nT*\n(c) Tj\n"), std::string::npos) << content;
}

// Pixels that differ between two pictures of a page outside a page-space box.
std::size_t changes_outside_run_box(const testing::Picture& a, const testing::Picture& b, const Box& box,
                            double page_top, int dpi) {
    // Pictures of different sizes cannot be compared pixel by pixel. The largest possible count is
    // returned, so a caller expecting 0 fails.
    if (a.width != b.width || a.height != b.height)
        return std::size_t(-1);
    const double scale = dpi / 72.0;
    std::size_t count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // The pixel's centre is turned into page units. Rows count downwards while page
            // coordinates go up, hence the subtraction from the top: at 144 dpi the scale is 2,
            // and row 100 on a page 792 high lies at 792 - 50.25 = 741.75.
            const double px = (x + 0.5) / scale;
            const double py = page_top - (y + 0.5) / scale;
            if (px >= box[0] && px <= box[2] && py >= box[1] && py <= box[3])
                continue;
            for (int c = 0; c < 3; ++c) {
                // A channel may differ by up to 24 of 255 before it counts, which leaves room for
                // slight differences in edge smoothing.
                if (std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > 24) {
                    ++count;

                    // One differing channel is enough; going on would count the same pixel up to
                    // three times.
                    break;
                }
            }
        }
    }
    return count;
}

// Each row edits one run of a real document and names the route it should take: the run's own
// font, a standard font, or a fallback face. The result is then judged by its pixels, its
// extracted text and its structure.
TEST(ReplaceRunText, CorpusWordsThroughEachRoute) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    REQUIRE_FACES(faces);
    struct Case {
        const char* file;
        const char* font;  // the first run in a font of this name is edited
        const char* text;
        std::optional<std::string> added;
    };
    // An empty last field means the run's own font serves. In the Helvetica row the check mark
    // U+2713 is outside WinAnsi, so a standard font in that encoding cannot write it and a
    // fallback face is needed.
    const Case cases[] = {
        {"fonts/std14-helvetica-not-embedded.pdf", "Times", "Howdy, folks!", std::nullopt},
        // The composite font maps only the characters the page shows; WinAnsi has these.
        {"fonts/cid-cff-fontembed.pdf", "NotoSerif", "Zebra \u017Dupa", "Times-Roman"},
        {"fonts/std14-helvetica-not-embedded.pdf", "Helvetica", "Caf\u00E9 \u2713",
         "DejaVu Sans Type3"},
        // The encoding names every letter, but the title's subset program lacks most of their
        // glyphs; the body's program has all of these.
        {"fonts/type1c-crazyones.pdf", "SFTI1440", "Quixotic jazz", "Times-Italic"},
        {"fonts/type1c-crazyones.pdf", "SFRM0900", "treason", std::nullopt},
    };
    constexpr int kDpi = 72;
    for (const Case& c : cases) {
        auto doc = testing::open_corpus(c.file);
        ASSERT_TRUE(doc) << c.file;
        // The edit changes the document in place, so the picture to compare with needs these bytes
        // saved beforehand.
        const cos::Bytes original = testing::saved(*doc);
        const std::vector<TextRun> runs_before = collect_text_runs(*doc, 0).value();
        const auto target = std::ranges::find_if(runs_before, [&](const TextRun& run) {
            // A partial match also finds names that carry a subset prefix or a style suffix.
            return run.font_name.find(c.font) != std::string::npos;
        });
        ASSERT_NE(target, runs_before.end()) << c.file;
        // target points into runs_before, which must therefore stay alive and unchanged until its
        // bounds are read below.
        const auto run_index = static_cast<std::size_t>(target - runs_before.begin());
        const auto added = replace_run_text(*doc, 0, run_index, c.text, *faces);
        ASSERT_TRUE(added) << c.file << ": " << added.error().to_string();
        EXPECT_EQ(*added, c.added) << c.file;

        // The edited run's box, old and new, with a pad; nothing outside it may change.
        Box box = target->bounds;
        const std::vector<TextRun> runs_after = collect_text_runs(*doc, 0).value();
        for (const TextRun& run : runs_after) {
            // The new run is found by its text, since its position in the list need not be the old
            // one. If none matches, the box keeps the old bounds.
            if (run.text.find(c.text) != std::string::npos) {
                // The union of both boxes is needed because the old ink disappears and the new ink
                // may reach further: an old width from 10 to 60 and a new one from 10 to 75 give
                // 10 to 75.
                box = {std::min(box[0], run.bounds[0]), std::min(box[1], run.bounds[1]),
                       std::max(box[2], run.bounds[2]), std::max(box[3], run.bounds[3])};
            }
        }
        // At 72 dpi a page unit is one pixel, so this allows two pixels on each side for smoothed
        // edges and strokes that overhang the bounds.
        box = {box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2};

        const testing::TempFile before(original);
        const testing::TempFile after(testing::saved(*doc));
        // The fourth MediaBox number is the page's upper edge, from which the pixel rows are
        // measured downwards.
        const double top =
            read_number_array(*doc, pages::catalog_pages(*doc)[0].dict.get("MediaBox"))[3];
        EXPECT_EQ(changes_outside_run_box(testing::render_pages(before, 1, kDpi).at(0),
                                  testing::render_pages(after, 1, kDpi).at(0), box, top, kDpi),
                  0u)
            << c.file;
        // Equal pixels outside the box say nothing about the words inside it, so the new text is
        // also looked for in what is extracted from the saved file.
        EXPECT_NE(testing::document_text(after).find(c.text), std::string::npos)
            << c.file << ": " << testing::document_text(after);
        EXPECT_TRUE(testing::qpdf_accepts(after)) << c.file;
    }
}

}  // namespace
}  // namespace folionix::edit
