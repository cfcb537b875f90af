// Hebrew and Arabic paragraphs as XeLaTeX (polyglossia, bidi) and LibreOffice set them: read in
// logical order with each letter where the page draws it, clicked and typed into at the right
// place, and written back in the order the page draws them. Other readers judge the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "corpus_tools.hpp"
#include "support/command_output.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/kept_word_codes.hpp"
#include "edit/text/laid_lines.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/text_block_edit.hpp"

namespace folionix::edit::right_to_left {
namespace {

constexpr const char* kFolder = "tests/data/producers/rtl/";

struct Paragraph {
    const char* file;
    const char* start;  // how the paragraph begins
    std::size_t lines;  // its last, flush with the right edge and short at the left, included
};

// One justified paragraph of each producer and script.
const Paragraph kParagraphs[] = {
    {"xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", 5},
    // XeLaTeX pushes the Arabic lines apart where Amiri's tall letters meet (\lineskip) and
    // sets the short last line at the plain pitch, nearer: it is the paragraph's all the same.
    {"xelatex-arabic.pdf", "\u0630\u0647\u0628", 4},
    {"libreoffice-hebrew-arabic.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", 4},
    {"libreoffice-hebrew-arabic.pdf", "\u0630\u0647\u0628", 3},
};

cos::Document open_fixture(const std::string& name) {
    const cos::Bytes bytes = folionix::testing::read_file_bytes(kFolder + name);
    auto opened = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    EXPECT_TRUE(opened) << name;
    return opened ? std::move(*opened) : cos::Document{};
}

// The words of a text, without the direction marks pdftotext puts about right-to-left lines and
// the punctuation it sets apart from them (a comma after a Hebrew word comes as " ,"). A mark
// ends a word: a Latin word in a Hebrew line comes as "\u202A Zebra\u202C" and the Hebrew word
// after it without a space, in LibreOffice's own mixed lines too.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        const char32_t c = step.code_point;
        const bool mark = (c >= 0x202A && c <= 0x202E) || c == 0x200E || c == 0x200F;
        const bool apart =
            mark || c == U' ' || c == U'\n' || c == U',' || c == U'.' || c == 0x060C;
        if (apart && !word.empty())
            out.push_back(std::move(word)), word.clear();
        else if (!apart && !mark)
            word.append(text.substr(at, step.length));
        at += step.length;
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

struct PageText {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
    std::size_t block = 0;  // the paragraph asked for
};

PageText read_page(const cos::Document& doc, std::string_view start) {
    cos::Document scratch = doc.clone();
    EXPECT_TRUE(prepare_page_text(scratch, 0));
    PageText out;
    out.runs = collect_text_runs(scratch, 0).value();
    out.blocks = group_text_runs(out.runs, true);
    const auto found = std::ranges::find_if(
        out.blocks, [&](const TextBlock& b) { return b.text.starts_with(start); });
    EXPECT_NE(found, out.blocks.end()) << start;
    out.block = static_cast<std::size_t>(found - out.blocks.begin());
    return out;
}

// The paragraph holds all its lines, and every line reads from its right end: the letters in logical order step leftwards, the first
// at the line's right edge, each where its glyph is drawn (not spread evenly over the line,
// which would put the first letter at the left).
TEST(RightToLeftParagraphs, LettersInLogicalOrderStandWhereThePageDrawsThem) {
    for (const Paragraph& p : kParagraphs) {
        SCOPED_TRACE(std::string(p.file) + " " + p.start);
        const cos::Document doc = open_fixture(p.file);
        const PageText page = read_page(doc, p.start);
        ASSERT_LT(page.block, page.blocks.size());
        const TextBlock& block = page.blocks[page.block];
        const std::vector<LaidLine> lines = laid_lines(block, page.runs);
        ASSERT_EQ(lines.size(), p.lines) << block.text;
        for (const LaidLine& line : lines) {
            EXPECT_TRUE(line.right_to_left);
            ASSERT_GE(line.chars.size(), 2u);
            double right = -1e9;
            for (const LaidChar& c : line.chars) right = std::max(right, c.x1);
            EXPECT_NEAR(line.chars.front().x1, right, 0.5);
            for (std::size_t k = 1; k < line.chars.size(); ++k)
                EXPECT_LE(line.chars[k].x1, line.chars[k - 1].x0 + 0.5) << "letter " << k;
        }
    }
}

// LibreOffice draws a Hebrew line with a Latin word from its right end: the Hebrew words before
// the Latin one, the Latin word in a face of its own further left, then the rest. The line is
// one line of its paragraph and reads in logical order, the Latin word in its place.
TEST(RightToLeftParagraphs, ALatinWordInAHebrewLineReadsInItsPlace) {
    const cos::Document doc = open_fixture("libreoffice-hebrew-latin.pdf");
    const PageText page = read_page(doc, "\u05D1\u05D1\u05D5\u05E7\u05E8 Zebra \u05D4\u05E9\u05DB\u05DD ");
    ASSERT_LT(page.block, page.blocks.size());
    const TextBlock& block = page.blocks[page.block];
    EXPECT_EQ(block.lines.size(), 5u);
    EXPECT_GT(block.lines.front().size(), 1u);
    EXPECT_TRUE(block.text.ends_with("\u05D4\u05E2\u05E8\u05D1."));
}

// XeLaTeX set "المعلم" in Amiri's own forms (its lam and meem drawn as one shape): the word is
// known by the page's codes, one a letter in reading order, so that the open paragraph draws
// those glyphs as the page does rather than the letters' plain joining forms.
TEST(RightToLeftParagraphs, AWordsLigatureIsKnownByThePagesCodes) {
    const cos::Document doc = open_fixture("xelatex-arabic.pdf");
    const PageText page = read_page(doc, "\u0630\u0647\u0628");
    ASSERT_LT(page.block, page.blocks.size());
    bool found = false;
    for (const auto& [font, words] :
         paragraph_kept_codes(doc, 0, page.runs, page.blocks[page.block])) {
        const auto word = words.find("\u0627\u0644\u0645\u0639\u0644\u0645");
        if (word == words.end()) continue;
        found = true;
        std::vector<std::size_t> letters;
        for (const KeptCode& code : word->second) letters.push_back(code.characters);
        EXPECT_EQ(letters, (std::vector<std::size_t>(6, 1)));
    }
    EXPECT_TRUE(found);
}

// A click just left of a word (its end in reading order) puts the caret after the word.
TEST(RightToLeftParagraphs, AClickLeftOfAWordPutsTheCaretAfterIt) {
    for (const Paragraph& p : kParagraphs) {
        SCOPED_TRACE(std::string(p.file) + " " + p.start);
        const cos::Document doc = open_fixture(p.file);
        const PageText page = read_page(doc, p.start);
        ASSERT_LT(page.block, page.blocks.size());
        const TextBlock& block = page.blocks[page.block];
        const std::vector<LaidLine> lines = laid_lines(block, page.runs);
        // The first word of the first line ends at its last letter, the left end of that word.
        const std::string& text = block.text;
        const std::size_t word_end = text.find(' ');
        ASSERT_NE(word_end, std::string::npos);
        std::size_t letters = 0;
        for (std::size_t at = 0; at < word_end; at += base::next_utf8(text, at).length) ++letters;
        const LaidChar& last = lines.front().chars[letters - 1];
        const PagePoint click{last.x0 - 0.3, lines.front().baseline + 2};
        EXPECT_EQ(caret_byte_at(block, page.runs, click), word_end);
        // Just right of the first letter is the paragraph's start.
        const PagePoint start{lines.front().chars.front().x1 + 0.3, lines.front().baseline + 2};
        EXPECT_EQ(caret_byte_at(block, page.runs, start), 0u);
    }
}

struct Edit {
    const char* file;
    const char* start;
    const char* after;     // the word the caret stands after (its last place in the paragraph)
    std::size_t erased;    // letters Backspace takes before the caret
    const char* typed;     // then typed there
    std::size_t rows_kept;  // rows of the page above the edited line, which read as before
                            // and stand where they stood, glyph for glyph
};

// The rows of the first page as `pdftotext -layout` sets them, white space squeezed.
std::vector<std::string> layout_rows(const testing::TempFile& file) {
    std::vector<std::string> rows;
    std::istringstream lines(folionix::testing::command_output("pdftotext -f 1 -l 1 -layout " +
                                                               file.path() + " -"));
    for (std::string line; std::getline(lines, line);)
        rows.push_back(testing::squeezed(line));
    return rows;
}

// The fonts `pdffonts` lists for the first page.
std::size_t fonts_listed(const testing::TempFile& file) {
    std::istringstream rows(folionix::testing::command_output("pdffonts -f 1 -l 1 " + file.path()));
    std::size_t count = 0;
    for (std::string row; std::getline(rows, row);) count += row.empty() ? 0 : 1;
    return count - std::min<std::size_t>(count, 2);  // below its two heading rows
}

// The words of the page's first rows as pdftotext -bbox places them, a row being the words
// whose tops stand within a point of each other.
std::vector<testing::PlacedWord> words_of_rows(const testing::TempFile& file, std::size_t rows) {
    std::vector<testing::PlacedWord> words = testing::placed_words(file);
    std::ranges::stable_sort(words, {}, [](const testing::PlacedWord& w) { return w.box[1]; });
    std::vector<testing::PlacedWord> out;
    if (rows == 0) return out;
    std::size_t row = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && words[i].box[1] - words[i - 1].box[1] > 1 && ++row == rows) break;
        out.push_back(words[i]);
    }
    return out;
}

// Typing at the caret and Backspace before it change the logical text; the saved lines show
// their letters in the order the page drew them, so that readers read every untouched word as
// before and the edited word changed only. Nothing outside the paragraph is drawn anew.
TEST(RightToLeftParagraphs, EditedLinesAreWrittenInTheOrderThePageDrawsThem) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const Edit edits[] = {
        // "בוקר" on line 2 replaced by "ערב".
        {"xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
         " \u05D1\u05D5\u05E7\u05E8 ", 4, "\u05E2\u05E8\u05D1", 1},
        // " מיד" typed after "נשלחו" on line 4.
        {"xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", "\u05E0\u05E9\u05DC\u05D7\u05D5", 0,
         " \u05DE\u05D9\u05D3", 3},
        // Seven Backspaces after "הגדולה" on the last line: the word and the space before it.
        {"xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
         "\u05D4\u05D1\u05D0\u05E8 \u05D4\u05D2\u05D3\u05D5\u05DC\u05D4", 7, "", 4},
        // An Arabic word shortened: shaped again with the installed Amiri, whose subset on the
        // page can't shape.
        {"xelatex-arabic.pdf", "\u0630\u0647\u0628", "\u0630\u0647\u0628", 1, "", 0},
        // " الولد" taken from line 1: the words coming up from line 2 are another of the page's
        // runs, of the same face and size, shaped with the line's own.
        {"xelatex-arabic.pdf", "\u0630\u0647\u0628", "\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062F", 6,
         "", 0},
        // " خبز" typed after "الولد": letters the page's subset never held.
        {"xelatex-arabic.pdf", "\u0630\u0647\u0628", "\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062F", 0,
         " \u062E\u0628\u0632", 0},
        {"libreoffice-hebrew-arabic.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
         " \u05D1\u05D5\u05E7\u05E8", 4, "\u05E2\u05E8\u05D1", 1},
        // " הכפר," taken from line 2: words come up from the lines below.
        {"libreoffice-hebrew-arabic.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
         "\u05D1\u05E7\u05E6\u05D4 \u05D4\u05DB\u05E4\u05E8,", 6, "", 1},
        {"libreoffice-hebrew-arabic.pdf", "\u0630\u0647\u0628", "\u0627\u0644\u0645\u0639\u0644\u0645",
         0, " \u062C\u062F\u0627", 6},
        // A word typed into LibreOffice's flush-right last line: the line set again has the
        // paragraph's width, not its own.
        {"libreoffice-hebrew-arabic.pdf", "\u0630\u0647\u0628", "\u0628\u0635\u0648\u062A", 0,
         " \u0627\u0644\u0648\u0644\u062F", 7},
        // Words typed into XeLaTeX's line 3 go down into the lines below; lines 1-2 stay.
        {"xelatex-arabic.pdf", "\u0630\u0647\u0628",
         "\u0627\u0644\u0648\u0644\u062F \u0625\u0644\u0649 \u0627\u0644\u0628\u064A\u062A", 0,
         " \u0627\u0644\u0648\u0644\u062F \u0627\u0644\u0648\u0644\u062F"
         " \u0627\u0644\u0648\u0644\u062F",
         2},
        // A Latin word typed into a right-to-left line: its letters from a face that has them,
        // the word left to right at its place in the line's visual order.
        {"libreoffice-hebrew-arabic.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", "\u05D1\u05D1\u05D5\u05E7\u05E8",
         0, " Zebra", 0},
        {"xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", "\u05E0\u05E9\u05DC\u05D7\u05D5", 0,
         " Zebra", 3},
        {"xelatex-arabic.pdf", "\u0630\u0647\u0628", "\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062F", 0,
         " Zebra", 0},
        // Below LibreOffice's line with a Latin word, which stays as the page had it.
        {"libreoffice-hebrew-latin.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8", "\u05E0\u05E9\u05DC\u05D7\u05D5", 0,
         " \u05DE\u05D9\u05D3", 3},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.file) + " after " + e.after);
        cos::Document doc = open_fixture(e.file);
        const PageText before = read_page(doc, e.start);
        ASSERT_LT(before.block, before.blocks.size());
        const TextBlock& block = before.blocks[before.block];
        std::string text = block.text;
        const std::size_t found = text.rfind(e.after);  // its last place: "הבאר הגדולה" is on lines 1 and 5
        ASSERT_NE(found, std::string::npos) << text;
        std::size_t caret = found + std::strlen(e.after);
        // Backspace: letters before the caret in logical order.
        for (std::size_t n = 0; n < e.erased; ++n) {
            std::size_t back = caret - 1;
            while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
            text.erase(back, caret - back);
            caret = back;
        }
        text.insert(caret, e.typed);

        const testing::TempFile old_file(testing::saved(doc));
        const auto result = edit_text_block(doc, 0, before.block, text, TextBlockEdit{});
        ASSERT_TRUE(result) << result.error().to_string();
        const testing::TempFile new_file(testing::saved(doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        // Letters the subset lacked are drawn by the shaped face's glyphs, not by fallback glyphs
        // of their own.
        EXPECT_EQ(folionix::testing::command_output("pdffonts " + new_file.path()).find("Type 3"),
                  std::string::npos);

        // Every font the edit added to the page draws some of its text: a face embedded for
        // letters the line then shaped in subsets of their own is not left behind.
        std::set<std::string> added;
        for (const TextRun& run : read_page(doc, "").runs) added.insert(run.font_resource);
        for (const TextRun& run : before.runs) added.erase(run.font_resource);
        EXPECT_EQ(fonts_listed(new_file), fonts_listed(old_file) + added.size());

        // pdftotext reads the page's words in logical order: those of the paragraph are the
        // typed text's, every other word is as it was.
        const std::vector<std::string> old_words =
            words_of(testing::squeezed(testing::document_text(old_file)));
        const std::vector<std::string> old_para = words_of(block.text);
        const auto from = std::ranges::search(old_words, old_para);
        ASSERT_FALSE(from.empty()) << block.text;
        std::vector<std::string> expected(old_words.begin(), from.begin());
        for (const std::string& w : words_of(text)) expected.push_back(w);
        expected.insert(expected.end(), from.end(), old_words.end());
        EXPECT_EQ(words_of(testing::squeezed(testing::document_text(new_file))), expected);

        // The lines above the edited one read as they did.
        const std::vector<std::string> old_rows = layout_rows(old_file);
        const std::vector<std::string> new_rows = layout_rows(new_file);
        ASSERT_GE(std::min(old_rows.size(), new_rows.size()), e.rows_kept);
        for (std::size_t r = 0; r < e.rows_kept; ++r)
            EXPECT_EQ(new_rows[r], old_rows[r]) << "row " << r;
        // ... and stand where they stood, word for word.
        const auto written_rows = std::count_if(old_rows.begin(), old_rows.begin() + e.rows_kept,
                                                [](const std::string& row) { return !row.empty(); });
        const std::vector<testing::PlacedWord> placed = testing::placed_words(new_file);
        const std::vector<testing::PlacedWord> kept_words =
            words_of_rows(old_file, std::size_t(written_rows));
        for (const testing::PlacedWord& word : kept_words) {
            const auto same = std::ranges::find_if(placed, [&](const testing::PlacedWord& w) {
                return w.text == word.text && std::abs(w.box[0] - word.box[0]) < 0.05 &&
                       std::abs(w.box[2] - word.box[2]) < 0.05 &&
                       std::abs(w.box[1] - word.box[1]) < 0.05;
            });
            EXPECT_NE(same, placed.end()) << word.text << " at " << word.box[0];
        }

        // Nothing outside the paragraph's old and new box changes.
        const PageText after = read_page(doc, std::string_view(text).substr(0, 4));
        // A justified paragraph set again stays one paragraph and justified: every line but its
        // last reaches both edges, the last reaches the right one (a line may pass it as far as
        // the producer's overfull line did).
        ASSERT_LT(after.block, after.blocks.size());
        const TextBlock& now = after.blocks[after.block];
        EXPECT_EQ(now.text, text);
        const auto extent = [](const PageText& page, const std::vector<std::size_t>& line) {
            std::array<double, 2> out{1e9, -1e9};
            for (const std::size_t r : line) {
                out[0] = std::min(out[0], page.runs[r].bounds[0]);
                out[1] = std::max(out[1], page.runs[r].bounds[2]);
            }
            return out;
        };
        const std::array<double, 2> edges = extent(before, block.lines.front());
        for (std::size_t l = 0; l < now.lines.size(); ++l) {
            const std::array<double, 2> line = extent(after, now.lines[l]);
            if (l + 1 < now.lines.size()) {
                EXPECT_NEAR(line[0], edges[0], 1.0) << "line " << l;
            }
            EXPECT_GE(line[1], edges[1] - 1.0) << "line " << l;
            EXPECT_LE(line[1], block.bounds[2] + 1.0) << "line " << l;
        }
        std::vector<Box> boxes{block.bounds};
        if (after.block < after.blocks.size()) boxes.push_back(after.blocks[after.block].bounds);
        // Kept in place, the rows above the edited line are no part of what changes.
        double kept_bottom = 0;  // from the page's top
        for (const testing::PlacedWord& word : kept_words)
            kept_bottom = std::max(kept_bottom, word.box[3]);
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            ASSERT_GT(old_pages[reader].width, 0);
            // The comparison grows each box by 2 pt.
            for (Box& box : boxes)
                box[3] = std::min(box[3], old_pages[reader].height - kept_bottom - 2);
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], boxes), 0u);
        }
    }
}

}  // namespace
}  // namespace folionix::edit::right_to_left
