// Text boxes in an installed font chosen for Arabic, Hebrew and Thai: shaped with the font's
// own tables, embedded, drawn in visual order and read back in logical order by other tools.
#include <gtest/gtest.h>


#include "corpus_tools.hpp"
#include "edit/objects/added_items.hpp"
#include "fonts/text_shaping.hpp"
#include "mark_fixtures.hpp"
#include "support/command_output.hpp"

namespace folionix::edit {
namespace {

// The glyph ids mutool draws on page 1, in drawing order.
std::vector<std::uint32_t> drawn_glyphs(const testing::TempFile& pdf) {
    const std::string trace =
        folionix::testing::command_output("mutool draw -q -F trace -o - " + pdf.path() + " 1");
    // A glyph standing for several characters is followed by elements without a glyph id.
    std::vector<std::uint32_t> out;
    const std::string key = " glyph=\"";
    for (std::size_t at = trace.find("<g unicode="); at != std::string::npos;
         at = trace.find("<g unicode=", at + 1)) {
        const std::string element = trace.substr(at, trace.find("/>", at) - at);
        if (const std::size_t glyph = element.find(key); glyph != std::string::npos)
            out.push_back(static_cast<std::uint32_t>(std::stoul(element.substr(glyph + key.size()))));
    }
    return out;
}

std::vector<std::uint32_t> shaped_glyphs(std::span<const std::uint8_t> font, std::string_view text,
                                         bool right_to_left) {
    std::vector<std::uint32_t> out;
    if (auto row = fonts::shape_text_row(font, text, right_to_left))
        for (const fonts::ShapedGlyph& g : row->glyphs)
            out.push_back(g.glyph);
    return out;
}

// pdftotext's reading of page 1 without the directional embeddings it puts around
// right-to-left lines, white space squeezed.
std::string read_text(const testing::TempFile& pdf, bool keep_spaces = true) {
    std::string text = testing::document_text(pdf);
    for (const char* control : {"\u202A", "\u202B", "\u202C"})
        for (std::size_t at; (at = text.find(control)) != std::string::npos;)
            text.erase(at, 3);
    if (!keep_spaces)
        std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    return testing::squeezed(text);
}

TEST(ChosenFontScripts, ShapedEmbeddedAndReadBackInLogicalOrder) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* font;
        std::vector<std::string> lines;  // as the box wraps them, joined by spaces
        bool right_to_left;
        // pdftotext moves the space between a left-to-right run and the right-to-left word
        // after it into the run; letters and words still read in logical order.
        bool mixed_directions = false;
    } cases[] = {
        // Joined letters: the drawn glyphs are contextual forms, not the letters' own.
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         {"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"}, true},
        // A Latin word and digits inside Hebrew keep their own order within the line.
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         {"\u05E9\u05DC\u05D5\u05DD PDF 2024 \u05E2\u05D5\u05DC\u05DD"}, true, true},
        // A wrapped line of a right-to-left paragraph reads right to left even when it starts
        // with a Latin word.
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         {"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", "PDF \u05E9\u05DC\u05D5\u05DD"},
         true, true},
        // Vowel and tone marks share their consonant's cluster.
        {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
         {"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A \u0E01\u0E35\u0E48"}, false},
    };
    for (const Case& c : cases) {
        const cos::Bytes program = folionix::testing::read_file_bytes(c.font);
        if (program.empty()) {
            ADD_FAILURE() << c.font << " is not installed";
            continue;
        }
        testing::Builder b;
        b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}});
        AddedText box;
        std::vector<std::uint32_t> shaped;
        for (const std::string& line : c.lines) {
            box.text += (box.text.empty() ? "" : " ") + line;
            const auto glyphs = shaped_glyphs(program, line, c.right_to_left);
            shaped.insert(shaped.end(), glyphs.begin(), glyphs.end());
        }
        // One line fits 400 points; two lines of the Hebrew case fit 140.
        box.x0 = 100, box.y0 = 700, box.x1 = c.lines.size() > 1 ? 240 : 500, box.y1 = 650;
        box.size = 24;
        box.font = std::make_shared<const std::vector<std::uint8_t>>(program.begin(), program.end());
        auto added = add_item(b.doc, 0, box);
        ASSERT_TRUE(added) << c.font << ": " << added.error().to_string();

        const testing::TempFile pdf(testing::saved(b.doc));
        EXPECT_TRUE(testing::qpdf_accepts(pdf)) << c.font;
        const auto expected = [&c, &box] {
            std::string text = box.text;
            if (c.mixed_directions)
                std::erase(text, ' ');
            return c.mixed_directions ? text : text + " ";
        }();
        EXPECT_EQ(read_text(pdf, !c.mixed_directions), expected) << c.font;
        const std::string listed =
            folionix::testing::command_output("pdffonts '" + pdf.path() + "'");
        EXPECT_NE(listed.find("CID TrueType"), std::string::npos) << listed;
        EXPECT_EQ(listed.find(" no "), std::string::npos) << listed;  // embedded, subset
        const std::vector<std::uint32_t> drawn = drawn_glyphs(pdf);
        EXPECT_EQ(drawn, shaped) << box.text;
        const auto pages = testing::render_pages(pdf, 1);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(testing::has_ink(pages[0], 100, 650, 240, 700)) << c.font;

        // Changed later, the box is shaped again from the subset the file holds.
        const auto items = list_added_items(b.doc);
        ASSERT_EQ(items.size(), 1u);
        AddedText changed = std::get<AddedText>(items[0].item);
        changed.r = 1;
        auto written = change_added_item(b.doc, 0, 0, changed);
        ASSERT_TRUE(written) << c.font << ": " << written.error().to_string();
        const testing::TempFile again(testing::saved(b.doc));
        EXPECT_EQ(read_text(again, !c.mixed_directions), expected) << c.font;
        EXPECT_EQ(drawn_glyphs(again).size(), drawn.size()) << c.font;
    }
}

}  // namespace
}  // namespace folionix::edit
