// Typing into paragraphs set in the fonts other producers write: bitmap Type 3 fonts of pdfTeX,
// Type 1 subsets, LibreOffice's Chinese, composite TrueType and office subsets without a
// ToUnicode map. What other readers see in the saved file is the judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "base/utf8.hpp"
#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/document_fonts.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/text_block_edit.hpp"
#include "fonts/glyph_outline.hpp"
#include "support/command_output.hpp"

namespace folionix::edit {
namespace {

constexpr const char* kFolder = "tests/data/producers/fonts/";

std::optional<cos::Document> open_fixture(const std::string& name) {
    return testing::open_pdf_file(kFolder + name);
}

std::u32string characters_of(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

struct PageText {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

PageText read_page(const cos::Document& doc) {
    cos::Document scratch = doc.clone();
    EXPECT_TRUE(prepare_page_text(scratch, 0));
    PageText out;
    out.runs = collect_text_runs(scratch, 0).value();
    out.blocks = group_text_runs(out.runs, true);
    return out;
}

std::optional<std::size_t> block_starting(const PageText& page, std::string_view start) {
    for (std::size_t i = 0; i < page.blocks.size(); ++i) {
        if (page.blocks[i].text.starts_with(start))
            return i;
    }
    return std::nullopt;
}

// The fonts pdffonts lists, and how many of them are not embedded.
struct FontList {
    std::size_t fonts = 0;
    std::size_t not_embedded = 0;
};

FontList listed_fonts(const testing::TempFile& file) {
    FontList out;
    std::istringstream lines(folionix::testing::command_output("pdffonts " + file.path()));
    std::string line;
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.size() < 6)
            continue;
        ++out.fonts;
        out.not_embedded += w[w.size() - 5] == "no" ? 1 : 0;
    }
    return out;
}

struct Typing {
    const char* file;
    const char* paragraph;  // how the paragraph begins
    const char* after;      // the word typed after, deleted, or replaced
    const char* typed;      // what is typed after it or in its place
};

enum class Operation { Insert, Delete, Replace };

// A word typed into the paragraph, deleted from it, or replaced: the saved file reads the old
// letters with only that change, every font is embedded, and qpdf finds nothing wrong.
TEST(ProducerFonts, TypedWordsReadBackAndEveryFontIsEmbedded) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const Typing cases[] = {
        // pdfTeX's bitmap fonts name their glyphs by number; the typed letters the font never
        // had ("z", "Q") come from an installed face.
        {"tex-type3-bitmap.pdf", "V\u00E1clav Havel", "essays", " Quizzical"},
        // A letter the bold Type 1 subset lacks.
        {"tex-type1-title.pdf", "Bold", "title", " Quantum"},
        {"tex-type1-title.pdf", "The survey", "spring,", " quixotically"},
        {"office-no-tounicode.pdf", "Quarterly", "steadily", " jazz"},
        // The same export with its space glyph drawn and widened by word spacing (Tw).
        {"office-word-spacing.pdf", "Quarterly", "steadily", " jazz"},
        {"chromium-cid.pdf", "The winter", "harbour", " quickly"},
        {"office-chinese.pdf", "\u53BB\u5E74", "\u8D44\u6599\u3002", "\u6C34\u4E95\u2603"},
        // Latin letters the CJK subset lacks, whose own family is a collection too large to
        // embed whole.
        {"office-chinese.pdf", "\u53BB\u5E74", "\u8D44\u6599\u3002", " Zebra"},
        // Symbolic TrueType subsets without ToUnicode whose programs tell the letters through a
        // symbol map and glyph names, a Macintosh map alone, or a Unicode map alone.
        {"symbolic-symbol-cmap.pdf", "Quarterly sales", "older", " jazz"},
        {"symbolic-mac-cmap.pdf", "Quarterly sales", "older", " jazz"},
        {"symbolic-unicode-cmap.pdf", "Quarterly sales", "older", " jazz"},
        // Letters a distilled font gives no width ("j", "Z") or none past its last code ("z").
        {"distilled-widths.pdf", "Quick notes", "banks", " jazz Zebra"},
    };
    for (const Typing& c : cases) {
      for (const Operation operation : {Operation::Insert, Operation::Delete, Operation::Replace}) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.typed + " " +
                     std::to_string(static_cast<int>(operation)));
        auto doc = open_fixture(c.file);
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, c.paragraph);
        if (!index) {
            std::string found;
            for (const TextBlock& b : before.blocks) found += "\n" + b.text.substr(0, 60);
            ADD_FAILURE() << before.runs.size() << " runs, no block starts with " << c.paragraph
                          << found;
            continue;
        }
        const std::string& old_text = before.blocks[*index].text;
        const std::size_t at = old_text.find(c.after);
        if (at == std::string::npos) {
            ADD_FAILURE() << old_text;
            continue;
        }
        std::string text = old_text;
        std::string removed;
        std::string typed = c.typed;
        if (operation == Operation::Insert) {
            text.insert(at + std::strlen(c.after), c.typed);
        } else {
            removed = c.after;
            if (operation == Operation::Delete) typed.clear();
            // A deleted word takes its space with it; a replaced one keeps it.
            const bool spaced = typed.empty() || typed.front() != ' ';
            const std::size_t length = std::strlen(c.after);
            text.replace(at, length + (operation == Operation::Delete && at + length < text.size() &&
                                               text[at + length] == ' '),
                         spaced ? typed : typed.substr(1));
        }

        const testing::TempFile old_file(testing::saved(*doc));
        const auto result = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        if (!result) {
            ADD_FAILURE() << result.error().to_string();
            continue;
        }
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const FontList fonts = listed_fonts(new_file);
        EXPECT_EQ(fonts.not_embedded, 0u)
            << folionix::testing::command_output("pdffonts " + new_file.path());
        const std::string old_words = testing::squeezed(testing::document_text(old_file));
        const std::string new_words = testing::squeezed(testing::document_text(new_file));
        // No letter of the page is lost: a glyph that can't be re-encoded keeps its old show.
        std::map<char32_t, int> letters;
        for (const char32_t ch : characters_of(new_words)) ++letters[ch];
        for (const char32_t ch : characters_of(removed)) ++letters[ch];
        for (const char32_t ch : characters_of(old_words)) {
            if (ch > U' ') {  // a code without text (a ligature) reads as a control character
                EXPECT_GE(--letters[ch], 0) << "lost U+" << std::hex << std::uint32_t(ch);
            }
        }
        // A line the edit leaves its words keeps its word gaps, however the font spaces them.
        const std::vector<testing::WordLine> old_lines = testing::word_lines(old_file);
        for (const testing::WordLine& line : testing::word_lines(new_file)) {
            const auto was = std::ranges::find(old_lines, line.words, &testing::WordLine::words);
            if (was == old_lines.end())
                continue;
            for (std::size_t g = 0; g < line.gaps.size(); ++g)
                EXPECT_NEAR(line.gaps[g], was->gaps[g], 0.3) << line.words << " gap " << g;
        }
        const PageText after = read_page(*doc);
        const auto edited = block_starting(after, c.paragraph);
        EXPECT_TRUE(edited && after.blocks[*edited].text == text)
            << (edited ? after.blocks[*edited].text : std::string("no block"));
        // Readers may put a space where the font changes; between CJK characters it is none.
        const auto spaceless = [](std::string t) {
            std::erase(t, ' ');
            return t;
        };
        EXPECT_NE(spaceless(new_words).find(spaceless(typed)), std::string::npos) << new_words;
      }
    }
}

// A ragged line set again keeps the producer's word spaces, not its font's narrower space: a
// LaTeX title's interword glue, whether the typed word's letters are the title font's own or
// come from a fallback face.
TEST(ProducerFonts, AnEditedRaggedLineKeepsItsWordSpaces) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const char* typed : {" Quantum", " of"}) {
        SCOPED_TRACE(typed);
        auto doc = open_fixture("tex-type1-title.pdf");
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "Bold title");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        text.insert(text.find("title") + 5, typed);
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));

        const auto line_of = [](const std::vector<testing::WordLine>& lines, std::string_view w) {
            return std::ranges::find_if(
                lines, [&](const testing::WordLine& l) { return l.words.starts_with(w); });
        };
        const std::vector<testing::WordLine> old_lines = testing::word_lines(old_file);
        const std::vector<testing::WordLine> new_lines = testing::word_lines(file);
        const auto was = line_of(old_lines, "Bold title");
        const auto now = line_of(new_lines, "Bold title");
        ASSERT_TRUE(was != old_lines.end() && now != new_lines.end());
        EXPECT_EQ(now->words, "Bold title" + std::string(typed) + " of the paper");
        ASSERT_FALSE(was->gaps.empty());
        const double space = *std::ranges::min_element(was->gaps);
        for (const double gap : now->gaps)
            EXPECT_NEAR(gap, space, 0.3) << now->words;
    }
}

// One glyph as mutool's text device places it: its character, font and advance box.
struct DrawnGlyph {
    std::string text;
    std::string font;
    double x0 = 0, x1 = 0, y = 0;
};

std::vector<DrawnGlyph> drawn_glyphs(const testing::TempFile& file) {
    static const std::regex item_re(
        R"re(<font name="([^"]*)"|<char quad="([-\d.]+) [-\d.]+ ([-\d.]+) [-\d.]+ [^"]*" )re"
        R"re(x="[-\d.]+" y="([-\d.]+)"[^>]* c="([^"]*)")re");
    const std::string xml =
        folionix::testing::command_output("mutool draw -q -F stext " + file.path() +
                                          " 1 2>/dev/null");
    std::vector<DrawnGlyph> out;
    std::string font;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item_re);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) {
            font = (*it)[1];
            continue;
        }
        out.push_back({(*it)[5], font, std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4])});
    }
    return out;
}

// The words of the page's first line as drawn: glyphs that touch make one word.
struct DrawnWord {
    std::string text;
    double x0 = 0, x1 = 0;
};

std::vector<DrawnWord> first_drawn_line(const testing::TempFile& file) {
    const std::vector<DrawnGlyph> glyphs = drawn_glyphs(file);
    std::vector<DrawnWord> out;
    for (const DrawnGlyph& g : glyphs) {
        if (std::abs(g.y - glyphs.front().y) > 1)
            break;
        if (g.text == " ")
            continue;
        if (out.empty() || g.x0 > out.back().x1 + 0.5)
            out.push_back({"", g.x0, g.x1});
        out.back().text += g.text;
        out.back().x1 = g.x1;
    }
    return out;
}


struct EditedLine {
    Operation operation;
    const char* line;  // the paragraph's first line after the edit
};

// A justified line edited in an office export's subset (no space glyph, TJ offsets; or a space
// glyph widened by Tw): as MuPDF draws it and pdftotext reads it, the line holds its words apart
// by at least the font's own space and still ends at the paragraph's edge.
// A symbolic subset whose program names no glyph and maps only symbol codes tells no letter:
// its text makes no run, and is kept as boxes where the same lines stand in a variant whose
// program does tell the letters (which has no such boxes).
TEST(ProducerFonts, TextWhoseLettersNoFontTellsIsKeptAsBoxes) {
    const auto unnamed = open_fixture("symbolic-unnamed.pdf");
    const auto named = open_fixture("symbolic-symbol-cmap.pdf");
    ASSERT_TRUE(unnamed && named);
    EXPECT_TRUE(collect_text_runs(*unnamed, 0).value().empty());
    const std::vector<Box> boxes = unreadable_text_boxes(*unnamed, 0).value();
    const std::vector<TextRun> lines = collect_text_runs(*named, 0).value();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(boxes.size(), lines.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(boxes[i][k], lines[i].bounds[k], 0.01) << "line " << i << ", side " << k;
    }
    for (const char* readable : {"symbolic-symbol-cmap.pdf", "symbolic-mac-cmap.pdf",
                                 "symbolic-unicode-cmap.pdf", "office-word-spacing.pdf"}) {
        const auto doc = open_fixture(readable);
        ASSERT_TRUE(doc) << readable;
        EXPECT_TRUE(unreadable_text_boxes(*doc, 0).value().empty()) << readable;
    }
}

TEST(ProducerFonts, AnEditedJustifiedLineKeepsItsWordsApartToTheEdge) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    constexpr double kSpace = 0.318 * 9;  // DejaVu Sans's space at the paragraph's 9 points
    const EditedLine edits[] = {
        {Operation::Insert,
         "Quarterly profitability has been moving steadily jazz upward since the"},
        // A word out leaves room for the next line's first word, which comes up rather than
        // the line's spaces stretching past the export's loosest.
        {Operation::Delete, "Quarterly profitability has been moving upward since the spring,"},
        {Operation::Replace,
         "Quarterly profitability has been moving jazz upward since the spring,"},
    };
    for (const char* file : {"office-no-tounicode.pdf", "office-word-spacing.pdf"}) {
        for (const EditedLine& e : edits) {
            SCOPED_TRACE(std::string(file) + ": " + e.line);
            auto doc = open_fixture(file);
            ASSERT_TRUE(doc);
            const testing::TempFile old_file(testing::saved(*doc));
            const std::vector<DrawnWord> old_line = first_drawn_line(old_file);
            ASSERT_EQ(old_line.size(), 9u);
            const PageText before = read_page(*doc);
            const auto index = block_starting(before, "Quarterly");
            ASSERT_TRUE(index);
            std::string text = before.blocks[*index].text;
            const std::size_t at = text.find("steadily");
            if (e.operation == Operation::Insert)
                text.insert(at + 8, " jazz");
            else
                text.replace(at, e.operation == Operation::Delete ? 9 : 8,
                             e.operation == Operation::Delete ? "" : "jazz");
            ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
            const testing::TempFile new_file(testing::saved(*doc));

            const std::vector<DrawnWord> line = first_drawn_line(new_file);
            std::string words;
            for (const DrawnWord& w : line) words += (words.empty() ? "" : " ") + w.text;
            EXPECT_EQ(words, e.line);
            for (std::size_t i = 1; i < line.size(); ++i)
                EXPECT_GE(line[i].x0 - line[i - 1].x1, kSpace - 0.05) << line[i].text;
            ASSERT_FALSE(line.empty());
            EXPECT_NEAR(line.back().x1, old_line.back().x1, 1.0);

            const std::vector<testing::WordLine> read = testing::word_lines(new_file);
            ASSERT_FALSE(read.empty());
            EXPECT_EQ(read.front().words, e.line);
            for (const double gap : read.front().gaps)
                EXPECT_GE(gap, kSpace - 0.05);
        }
    }
}

// Edits in pdfTeX's bitmap font: the lines the edit doesn't reach keep their show operations
// byte for byte (kerning and the fi ligature's code included), and the typed word's letters the
// font has are drawn in it, only "Q" in another face.
TEST(ProducerFonts, BitmapFontEditsKeepUntouchedShowsAndTheFontsOwnLetters) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    static const std::regex array_re(R"re(\[[^\]]*\]\s*TJ)re");
    const auto content = [](const testing::TempFile& file) {
        return folionix::testing::command_output("mutool show -b " + file.path() +
                                                 " pages/1/Contents 2>/dev/null");
    };
    struct Case {
        Operation operation;
        const char* typed;  // in place of "essays"
    };
    // A letter deleted leaves the line as loose as the producer's lines are: no word comes up.
    for (const Case& c :
         {Case{Operation::Delete, "essay"}, Case{Operation::Replace, "Quizzical"}}) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        auto doc = open_fixture("tex-type3-bitmap.pdf");
        ASSERT_TRUE(doc);
        const testing::TempFile old_file(testing::saved(*doc));
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "V\u00E1clav");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find("essays");
        text.replace(at, 6, c.typed);
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        const std::string old_content = content(old_file);
        const std::string new_content = content(new_file);
        std::vector<std::string> shows;
        for (auto it = std::sregex_iterator(old_content.begin(), old_content.end(), array_re);
             it != std::sregex_iterator(); ++it)
            shows.push_back(it->str());
        ASSERT_EQ(shows.size(), 5u);
        for (std::size_t line = 1; line < shows.size(); ++line)
            EXPECT_NE(new_content.find(shows[line]), std::string::npos) << shows[line];
    }

    // Typed letters the bitmap font has stay in it.
    for (const Operation operation : {Operation::Insert, Operation::Replace}) {
        SCOPED_TRACE(static_cast<int>(operation));
        auto doc = open_fixture("tex-type3-bitmap.pdf");
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "V\u00E1clav");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find("essays");
        if (operation == Operation::Insert)
            text.insert(at + 6, " Quizzical");
        else
            text.replace(at, 6, "Quizzical");
        // The plan the preview follows sets the same letter apart.
        cos::Document scratch = doc->clone();
        ASSERT_TRUE(prepare_page_text(scratch, 0));
        const std::vector<TextRun> runs = collect_text_runs(scratch, 0).value();
        const auto plan =
            plan_retype(scratch, 0, runs, group_text_runs(runs, true)[*index], text);
        ASSERT_TRUE(plan);
        std::vector<std::string> set_apart;
        for (const PlannedLine& line : plan->lines) {
            for (const FallbackLetters& letters : line.fallback_letters)
                set_apart.push_back(
                    letters.word.substr(letters.start, letters.end - letters.start));
        }
        EXPECT_EQ(set_apart, std::vector<std::string>{"Q"});

        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile file(testing::saved(*doc));
        const std::vector<DrawnGlyph> glyphs = drawn_glyphs(file);
        ASSERT_FALSE(glyphs.empty());
        const std::string own_font = glyphs.front().font;  // the "V" of the paragraph
        const auto q = std::ranges::find(glyphs, std::string("Q"), &DrawnGlyph::text);
        ASSERT_NE(q, glyphs.end());
        EXPECT_NE(q->font, own_font);
        std::string rest;
        for (auto g = q + 1; g != glyphs.end() && g->text != " " && rest.size() < 8; ++g) {
            rest += g->text;
            EXPECT_EQ(g->font, own_font) << g->text;
        }
        EXPECT_EQ(rest, "uizzical");
    }
}

// Characters typed into, deleted from or replaced in the middle line of a justified Chinese
// paragraph, or in its indented first line: the paragraph is set again by characters, so every
// line but its last still ends at the right edge and none runs past it, each line starts where it
// did, and the lines above the edited one stay where they were.
// Measured from pdftotext's boxes of the saved file.
TEST(ProducerFonts, EditedChineseLinesReachTheRightEdge) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;  // how it begins
        const char* next;       // how the paragraph after it begins, if any
        const char* old_part;   // in the edited line
        const char* new_part;
        std::size_t line = 1;   // the edited line: the middle one
    };
    const char* lo = "tests/data/producers/caret/lo-chinese.pdf";
    const char* office = "tests/data/producers/fonts/office-chinese.pdf";
    const Case cases[] = {
        {lo, "去年秋天", "这项工作", "新房子", "新房子和旧仓库"},
        {lo, "去年秋天", "这项工作", "还有一些", "还有"},
        {lo, "去年秋天", "这项工作", "院子", "大院落"},
        {office, "去年秋天", "", "新房子", "新房子和旧仓库"},
        {office, "去年秋天", "", "还有一些", "还有"},
        {office, "去年秋天", "", "院子", "大院落"},
        // The indented first line: it has that much less room than the lines below.
        {lo, "去年秋天", "这项工作", "老水井", "老水井和旧仓库", 0},
        {lo, "去年秋天", "这项工作", "整理", "理", 0},
    };
    // The paragraph's lines as pdftotext places them, top down: the words whose middles are on
    // one line (a glyph from another face has a taller box) joined left to right, and the box
    // around them (the first word's height).
    struct Line {
        std::vector<testing::PlacedWord> words;
        std::string text;
        std::array<double, 4> box;
    };
    const auto paragraph_lines = [](const testing::TempFile& file, const Case& c) {
        std::vector<testing::PlacedWord> words = testing::placed_words(file);
        const auto middle = [](const testing::PlacedWord& w) { return (w.box[1] + w.box[3]) / 2; };
        std::ranges::sort(words, {}, middle);
        std::vector<Line> lines;
        for (const testing::PlacedWord& word : words) {
            if (lines.empty() || middle(word) - middle(lines.back().words.front()) > 5)
                lines.push_back({{}, "", word.box});
            lines.back().words.push_back(word);
        }
        for (Line& line : lines) {
            std::ranges::sort(line.words, {}, [](const auto& w) { return w.box[0]; });
            line.box = line.words.front().box;
            for (const testing::PlacedWord& word : line.words) {
                line.text += word.text;
                line.box[2] = std::max(line.box[2], word.box[2]);
            }
        }
        // From the line the paragraph begins with to the line before the next paragraph.
        const auto first = std::ranges::find_if(
            lines, [&](const Line& line) { return line.text.starts_with(c.paragraph); });
        const auto after = std::find_if(first, lines.end(), [&](const Line& line) {
            return *c.next && line.text.starts_with(c.next);
        });
        return std::vector<Line>(first, after);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.old_part + " -> " + c.new_part);
        const cos::Bytes bytes = folionix::testing::read_file_bytes(c.path);
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, c.paragraph);
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::strlen(c.old_part), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        const auto result = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        ASSERT_TRUE(result) << result.error().to_string();
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        const std::vector<Line> old_lines = paragraph_lines(old_file, c);
        const std::vector<Line> new_lines = paragraph_lines(new_file, c);
        ASSERT_GE(old_lines.size(), 3u);
        ASSERT_GE(new_lines.size(), old_lines.size() - 1);
        std::string old_read, new_read;
        double edge = 0;
        for (const Line& line : old_lines) {
            old_read += line.text;
            edge = std::max(edge, line.box[2]);
        }
        for (const Line& line : new_lines) new_read += line.text;
        std::string expected = old_read;
        expected.replace(expected.find(c.old_part), std::strlen(c.old_part), c.new_part);
        EXPECT_EQ(new_read, expected);

        // The lines above the edited one are as they were.
        for (std::size_t i = 0; i < c.line; ++i) {
            EXPECT_EQ(new_lines[i].text, old_lines[i].text);
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(new_lines[i].box[k], old_lines[i].box[k], 0.5) << i << " " << k;
        }
        // A line set again keeps the start it had.
        for (std::size_t i = c.line; i < old_lines.size() && i < new_lines.size(); ++i)
            EXPECT_NEAR(new_lines[i].box[0], old_lines[i].box[0], 0.5) << "line " << i;
        for (std::size_t i = 0; i < new_lines.size(); ++i) {
            // The text has no spaces: the reader's words of a line (parted where the face
            // changes) touch.
            for (std::size_t w = 1; w < new_lines[i].words.size(); ++w)
                EXPECT_NEAR(new_lines[i].words[w].box[0], new_lines[i].words[w - 1].box[2], 1.0)
                    << "line " << i << " " << new_lines[i].words[w].text;
            EXPECT_LE(new_lines[i].box[2], edge + 1.0) << "line " << i << " past the edge";
            if (i + 1 < new_lines.size()) {
                EXPECT_NEAR(new_lines[i].box[2], edge, 1.0)
                    << "line " << i << " " << new_lines[i].text;
            }
        }
    }
}

// A distilled font embedded whole gives /Widths up to "y" only, and 0 to the codes it doesn't
// show, though its program has their glyphs: as readers advance by those widths, typed letters
// without one ("j", "Z"; "z" past the last code) come from a fallback face, embedded as a subset,
// and every typed letter stands beside the one before. The letters with a width stay in the font.
TEST(ProducerFonts, LettersWithoutAWidthComeFromAFallbackFace) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const std::string typed = "jazz Zebra";
    for (const Operation operation : {Operation::Insert, Operation::Replace}) {
        SCOPED_TRACE(static_cast<int>(operation));
        auto doc = open_fixture("distilled-widths.pdf");
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "Quick notes");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find("banks");
        ASSERT_NE(at, std::string::npos);
        if (operation == Operation::Insert)
            text.insert(at + 5, " " + typed);
        else
            text.replace(at, 5, typed);
        const auto result = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        ASSERT_TRUE(result) << result.error().to_string();
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));

        const std::vector<DrawnGlyph> glyphs = drawn_glyphs(file);
        ASSERT_FALSE(glyphs.empty());
        const std::string own_font = glyphs.front().font;  // the "Q" of the paragraph
        std::string drawn;
        for (const DrawnGlyph& g : glyphs) drawn += g.text;
        const std::size_t first = drawn.find(typed);
        ASSERT_NE(first, std::string::npos) << drawn;
        for (std::size_t i = first; i < first + typed.size(); ++i) {
            const DrawnGlyph& g = glyphs[i];
            if (g.text == " ")
                continue;
            EXPECT_GT(g.x1 - g.x0, 0.2 * 12) << g.text << " has no advance";
            EXPECT_GE(g.x0, glyphs[i - 1].x1 - 0.3) << g.text << " over the letter before";
            const bool own = g.text != "j" && g.text != "z" && g.text != "Z";
            EXPECT_EQ(g.font == own_font, own) << g.text << " in " << g.font;
        }

        // pdffonts: the fallback added beside the distilled font is embedded as a subset.
        std::istringstream lines(folionix::testing::command_output("pdffonts " + file.path()));
        std::string line;
        std::size_t fonts = 0;
        for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
        }
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            ASSERT_GE(w.size(), 6u) << line;
            ++fonts;
            EXPECT_EQ(w[w.size() - 5], "yes") << line;
            if (w.front() != "NimbusRoman-Regular") {
                EXPECT_EQ(w[w.size() - 4], "yes") << line;
            }
        }
        EXPECT_GE(fonts, 2u);
    }
}

// Letters a bold serif subset lacks, in a font whose name ("NimbusRomNo9L-Medi") and flags (4)
// tell nothing of its kind: they come from an installed bold serif face, as the program's
// /Weight and the descriptor's StemV say, embedded as a subset.
TEST(ProducerFonts, LettersABoldSerifSubsetLacksComeFromABoldSerifSubset) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const Operation operation : {Operation::Insert, Operation::Replace}) {
        SCOPED_TRACE(static_cast<int>(operation));
        auto doc = open_fixture("bold-serif-subset.pdf");
        ASSERT_TRUE(doc);
        const testing::TempFile old_file(testing::saved(*doc));
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "Bold notes");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find("banks");
        ASSERT_NE(at, std::string::npos);
        if (operation == Operation::Insert)
            text.insert(at + 5, " quiz");
        else
            text.replace(at, 5, "quiz");
        const auto result = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        ASSERT_TRUE(result) << result.error().to_string();
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));

        const std::string listed = folionix::testing::command_output("pdffonts " + file.path());
        std::istringstream lines(listed);
        std::string line;
        for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
        }
        std::size_t added = 0;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            ASSERT_GE(w.size(), 6u) << line;
            if (w.front().ends_with("+NimbusRomNo9L-Medi"))
                continue;
            ++added;
            std::string name = w.front();
            std::ranges::transform(name, name.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
            EXPECT_NE(name.find("bold"), std::string::npos) << listed;
            // A serif by its name, or one of the Times designs installed by their own names.
            const bool times = name.find("termes") != std::string::npos ||
                               name.find("nimbusroman") != std::string::npos;
            EXPECT_TRUE(times || (name.find("serif") != std::string::npos &&
                                  name.find("sans") == std::string::npos))
                << listed;
            EXPECT_EQ(w[w.size() - 5], "yes") << listed;  // embedded
            EXPECT_EQ(w[w.size() - 4], "yes") << listed;  // as a subset
        }
        EXPECT_GE(added, 1u) << listed;
        // A subset of a few letters, not a whole face.
        EXPECT_LT(std::filesystem::file_size(file.path()),
                  std::filesystem::file_size(old_file.path()) + 40000);
    }
}

// Installed fonts off, as the window tests run: letters LibreOffice's Russian subset lacks come
// from the fallback glyphs, so the edited line is set again in two fonts. That subset numbers its
// glyphs in the order they are used, and code 32 is a letter ("а"), while its space is another
// code. Every word of the paragraph, the typed one included, reads back whole, its letters side
// by side.
TEST(ProducerFonts, FallbackLettersStandBesideTheSubsetsOwn) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct FontsOff {
        FontsOff() { ::setenv("FOLIONIX_SYSTEM_FONTS", "0", 1); }
        ~FontsOff() { ::unsetenv("FOLIONIX_SYSTEM_FONTS"); }
    } fonts_off;
    struct Case {
        const char* before;
        const char* after;
        const char* word;  // the typed word, as a reader finds it
    };
    const Case cases[] = {
        {"жителей", "жителей щётка", "щётка"},   // the missing letter first
        {"карты", "объёмы", "объёмы"},           // in the middle
        {"мельницах", "мельницах эха", "эха"},
    };
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="[-\d.]+" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        const cos::Bytes original =
            folionix::testing::read_file_bytes("tests/data/producers/caret/lo-cyrillic.pdf");
        auto doc = cos::Document::open(cos::make_buffer(original), cos::Credentials{});
        ASSERT_TRUE(doc);
        const PageText before = read_page(*doc);
        const auto index = block_starting(before, "Осенью");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.before);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.before), c.after);
        const auto result = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        if (!result && result.error().to_string().find("has no fallback font for it") != std::string::npos)
            GTEST_SKIP() << "no face built in has these letters";
        ASSERT_TRUE(result) << result.error().to_string();
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));

        // mutool reads every word of the paragraph whole.
        std::istringstream drawn(
            folionix::testing::command_output("mutool draw -q -F txt " + file.path() + " 1"));
        std::set<std::string> tokens;
        for (std::string token; drawn >> token;)
            tokens.insert(token);
        std::istringstream words(text);
        for (std::string word; words >> word;)
            EXPECT_TRUE(tokens.contains(word)) << word << " is drawn apart";

        // pdftotext parts the typed word where its font changes, and nowhere else; its parts
        // touch.
        const std::string xml =
            folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
        std::vector<std::array<double, 2>> spans;
        std::vector<std::string> texts;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re);
             it != std::sregex_iterator(); ++it) {
            spans.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
            texts.push_back((*it)[4]);
        }
        std::optional<std::pair<std::size_t, std::size_t>> found;  // the parts [first, end)
        for (std::size_t i = 0; i < texts.size() && !found; ++i) {
            std::string joined;
            for (std::size_t k = i; k < texts.size(); ++k) {
                joined += texts[k];
                if (joined == c.word)
                    found = std::pair{i, k + 1};
                if (!std::string_view(c.word).starts_with(joined) || found)
                    break;
            }
        }
        ASSERT_TRUE(found) << c.word;
        for (std::size_t k = found->first + 1; k < found->second; ++k)
            EXPECT_NEAR(spans[k][0], spans[k - 1][1], 0.3) << texts[k - 1] << "|" << texts[k];
    }
}

// A symbol, ideographs and Cyrillic in one text: each character's glyph comes from a face that
// has it, so one face lacking the symbol doesn't refuse the rest.
TEST(ProducerFonts, FallbackGlyphsComeFromAFaceForEachCharacter) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    const std::string text = "\u263A \u4E2D\u6587 \u0416\u0443\u043A";
    const auto built = build_fallback_fonts(doc, resources, text, builtin_fallback_faces());
    if (!built && built.error().to_string().find("has no fallback font for it") != std::string::npos)
        GTEST_SKIP() << "no installed face has these characters";
    ASSERT_TRUE(built) << built.error().to_string();
    for (const char32_t c : characters_of(text))
        EXPECT_TRUE(built->codes.contains(c)) << std::hex << std::uint32_t(c);
    EXPECT_EQ(resources.size(), built->fonts.size());
}

}  // namespace
}  // namespace folionix::edit
