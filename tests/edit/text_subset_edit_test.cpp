// Replacing words in paragraphs whose fonts are embedded subsets: the new characters must be
// drawn, words stay apart and the line keeps its place, as three outside readers see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

using testing::TempFile;

// One line of mutool's structured text: its box (y downwards) and its characters' x.
struct ReadLine {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text{};
    std::vector<double> xs{};
};

std::vector<ReadLine> read_lines(const TempFile& pdf) {
    const std::string xml = folionix::testing::command_output("mutool draw -q -F stext -o - " +
                                                              pdf.path() + " 1 2>/dev/null");
    static const std::regex line_re(R"re(<line bbox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)")re");
    static const std::regex char_re(R"re(<char quad="[^"]*" x="([-\d.]+)" y="[^"]*" [^>]*c="([^"]*)")re");
    std::vector<ReadLine> lines;
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const std::size_t end = xml.find('\n', pos);
        const std::string row = xml.substr(pos, end == std::string::npos ? end : end - pos);
        pos = end == std::string::npos ? xml.size() : end + 1;
        std::smatch m;
        if (std::regex_search(row, m, line_re)) {
            lines.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        } else if (!lines.empty() && std::regex_search(row, m, char_re)) {
            lines.back().xs.push_back(std::stod(m[1]));
            lines.back().text += m[2] == "&amp;" ? std::string("&") : std::string(m[2]);
        }
    }
    return lines;
}

const ReadLine* line_holding(const std::vector<ReadLine>& lines, const std::string& word) {
    for (const ReadLine& line : lines) {
        if (line.text.find(word) != std::string::npos)
            return &line;
    }
    return nullptr;
}

testing::Picture poppler_render(const TempFile& pdf) {
    const std::string out = pdf.path() + "-poppler";
    std::system(("pdftoppm -q -r " + std::to_string(testing::kRenderDpi) + " -f 1 -l 1 " +
                 pdf.path() + " " + out + " 2>/dev/null")
                    .c_str());
    for (const std::string suffix : {"-1.ppm", "-01.ppm", "-001.ppm"}) {
        testing::Picture picture = testing::read_ppm(out + suffix);
        std::remove((out + suffix).c_str());
        if (!picture.rgb.empty())
            return picture;
    }
    return {};
}

// Pixels that differ on rows outside [top, bottom] (points from the top of the page).
std::size_t changes_outside_rows(const testing::Picture& a, const testing::Picture& b, double top,
                                 double bottom) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return std::size_t(-1);
    const double per_point = testing::kRenderDpi / 72.0;
    std::size_t count = 0;
    for (int y = 0; y < a.height; ++y) {
        if (y + 1 >= top * per_point && y <= bottom * per_point + 1)
            continue;
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (a.at(x, y)[c] != b.at(x, y)[c]) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

struct SubsetCase {
    const char* file;
    const char* old_word;
    const char* new_word;
    bool centred;
};

TEST(SubsetFontEdit, NewWordsAreDrawnSpacedAndInPlace) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools() || std::system("pdftoppm -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the reference tools are missing";
    const SubsetCase cases[] = {
        // A TrueType subset of three glyphs.
        {"fonts/truetype-inkscape.pdf", "A", "Zanzibar", false},
        // Type 1 subsets without a space glyph: words are set apart by TJ offsets.
        {"fonts/type1-embedded-latex.pdf", "Lorem", "Quokka", false},
        {"big/side-by-side-subfig.pdf", "Bears", "Quokkas at Zanzibar", true},
        // Fonts that draw every new character: the paragraph's own font writes the text, centred
        // as it was, a single line as well as several.
        {"tagged/geobase-hybrid-tagged.pdf", "Hydro", "Hydrographic and Water", true},
        {"forms/click-form.pdf", "checkboxes", "switches", true},
        // A standard font that is not embedded draws anything WinAnsi holds.
        {"fonts/std14-helvetica-not-embedded.pdf", "Hello", "GLYPH:", false},
    };
    for (const SubsetCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = testing::open_corpus(c.file);
        ASSERT_TRUE(doc);
        const TempFile before(testing::saved(*doc));
        const std::vector<TextBlock> blocks = page_text_blocks(*doc, 0).value();
        const auto block = std::ranges::find_if(blocks, [&](const TextBlock& b) {
            return b.text.find(c.old_word) != std::string::npos;
        });
        ASSERT_NE(block, blocks.end());
        std::string text = block->text;
        const std::size_t at = text.find(c.old_word);
        text.replace(at, std::string_view(c.old_word).size(), c.new_word);
        const auto edited = edit_text_block(*doc, 0, std::size_t(block - blocks.begin()), text, {});
        ASSERT_TRUE(edited) << edited.error().to_string();
        const TempFile after(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(after));

        // pdftotext: the new word with the rest of its line, spaces included.
        const std::string old_read = testing::squeezed(testing::document_text(before));
        const std::string new_read = testing::squeezed(testing::document_text(after));
        const auto count = [](const std::string& in, const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1))
                ++n;
            return n;
        };
        // The edited line as the page had it, and as it must read now.
        const std::string old_phrase = testing::squeezed(block->text.substr(at, 24));
        std::string new_phrase = old_phrase;
        new_phrase.replace(0, std::string_view(c.old_word).size(), c.new_word);
        EXPECT_EQ(count(new_read, old_phrase) + 1, count(old_read, old_phrase)) << new_read;
        EXPECT_EQ(count(new_read, new_phrase), count(old_read, new_phrase) + 1) << new_read;

        // mutool: the new line's glyphs advance, and a centred line keeps its middle.
        const std::vector<ReadLine> old_lines = read_lines(before);
        const std::vector<ReadLine> new_lines = read_lines(after);
        const ReadLine* line = line_holding(new_lines, c.new_word);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(std::ranges::adjacent_find(line->xs, std::greater_equal<>()) == line->xs.end())
            << line->text;
        if (c.centred) {
            const ReadLine* old = line_holding(old_lines, c.old_word);
            ASSERT_NE(old, nullptr);
            EXPECT_NEAR((line->x0 + line->x1) / 2, (old->x0 + old->x1) / 2, 1.0);
        }

        // Renders: every row away from the edited paragraph is unchanged.
        double top = 1e9, bottom = -1e9;
        const auto widen = [&](double y0, double y1) {
            top = std::min(top, y0);
            bottom = std::max(bottom, y1);
        };
        for (const ReadLine& l : new_lines) {
            const bool kept = std::ranges::any_of(old_lines, [&](const ReadLine& o) {
                return o.text == l.text && std::abs(o.x0 - l.x0) < 0.01 && std::abs(o.y0 - l.y0) < 0.01;
            });
            if (!kept)
                widen(l.y0, l.y1);
        }
        for (const ReadLine& o : old_lines) {
            if (!std::ranges::any_of(new_lines, [&](const ReadLine& l) {
                    return o.text == l.text && std::abs(o.x0 - l.x0) < 0.01 && std::abs(o.y0 - l.y0) < 0.01;
                }))
                widen(o.y0, o.y1);
        }
        const auto mutool_before = testing::render_pages(before, 1);
        const auto mutool_after = testing::render_pages(after, 1);
        ASSERT_EQ(mutool_before.size(), 1u);
        EXPECT_EQ(changes_outside_rows(mutool_before[0], mutool_after[0], top - 2, bottom + 2), 0u);
        EXPECT_EQ(changes_outside_rows(poppler_render(before), poppler_render(after), top - 2,
                                       bottom + 2),
                  0u);
    }
}

}  // namespace
}  // namespace folionix::edit
