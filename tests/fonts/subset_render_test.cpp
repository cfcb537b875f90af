// A shaped row embedded as a glyph subset must draw exactly like the same row set in the whole
// font: MuPDF's command-line renderer draws both pages and the pictures are compared.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "fonts/font_embedding.hpp"
#include "fonts/font_program.hpp"
#include "fonts/shaped_subset.hpp"
#include "fonts/text_shaping.hpp"
#include "support/corpus.hpp"

namespace folionix::fonts {
namespace {

namespace fs = std::filesystem;

// Used both as the Tf size and as the scale of the shaped positions, which are in ems; the two
// must agree or the glyphs would be spaced for another size.
constexpr double kSize = 36;

// The row drawn glyph by glyph at its shaped positions; `code` gives each glyph's two-byte code.
template <typename Code>
std::string row_content(const ShapedRow& row, const std::string& font, Code code) {
    // The row is one text object with the font set once; only the matrix and the code change from
    // glyph to glyph.
    std::string content = fmt::format("BT /{} {} Tf\n", font, kSize);
    for (std::size_t i = 0; i < row.glyphs.size(); ++i) {
        const ShapedGlyph& g = row.glyphs[i];
        // Tm sets an absolute position, so the widths stored in the font cannot shift later glyphs
        // and only outlines are compared. A glyph at x 0.5 lands at 20 + 0.5 * 36 = 38. The code
        // is padded to four hex digits, so 1 is shown as <0001>.
        content += fmt::format("1 0 0 1 {:.4f} {:.4f} Tm <{:04X}> Tj\n", 20 + g.x * kSize,
                               60 + g.y * kSize, code(i, g));
    }
    return content + "ET\n";
}

// A one-page document whose page shows the row with the font that `embed` adds.
template <typename Embed, typename Code>
cos::Bytes page_with_row(const ShapedRow& row, Embed embed, Code code) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary fonts;
    // The font is embedded first because the content needs its resource name, and `fonts` must be
    // filled before it is moved into the page's resources below.
    const Result<std::string> name = embed(doc, fonts);
    EXPECT_TRUE(name) << name.error().to_string();
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // and empty bytes go back; the callers then stop on the empty result.
    if (!name) return {};
    const std::string content = row_content(row, *name, code);
    const cos::ObjectId contents =
        doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end())));
    // The page has to name its parent before the tree can list the page, so the tree's id is fixed
    // here and object 1 is filled in afterwards.
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")},
        {"Parent", tree},
        {"MediaBox", cos::Array{0, 0, 400, 120}},
        {"Resources", cos::Dictionary{{"Font", std::move(fonts)}}},
        {"Contents", contents}});
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                             {"Kids", cos::Array{page}},
                                             {"Count", 1}});
    doc.replace_object(2, 0, cos::Dictionary{{"Type", cos::Object::name("Catalog")},
                                             {"Pages", tree}});
    auto bytes = doc.write_full(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// The font program stored for a Type0 font resource.
cos::Bytes embedded_program(const cos::Document& doc, const cos::Dictionary& fonts,
                            const std::string& name) {
    // The walk goes from the Type0 font to its first descendant, the descriptor and FontFile2, so
    // it suits fonts with TrueType outlines that have just been embedded; a stream that fails to
    // decode gives empty bytes.
    const auto type0 = doc.resolve_dict(*fonts.get(name));
    const auto cid = doc.resolve_dict(type0->get("DescendantFonts")->as_array()->front());
    const auto file =
        doc.resolve(*doc.resolve_dict(*cid->get("FontDescriptor"))->get("FontFile2"));
    auto bytes = file->as_stream()->decode_strict();
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// The page drawn by `mutool draw` as a grey map; empty when the renderer fails.
cos::Bytes draw(const cos::Bytes& pdf, const fs::path& folder, const std::string& stem) {
    const fs::path input = folder / (stem + ".pdf");
    const fs::path output = folder / (stem + ".pgm");
    // The temporary stream closes at the end of this statement, so the PDF is completely written
    // before the renderer opens it.
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    const std::string command = fmt::format("mutool draw -q -r 144 -c gray -o '{}' '{}' 1",
                                            output.string(), input.string());
    // Empty bytes on failure make the callers' size check fail, so a renderer error cannot pass as
    // two equal pictures.
    if (std::system(command.c_str()) != 0) return {};
    return folionix::testing::read_file_bytes(output);
}

TEST(SubsetRendering, ShapedSubsetDrawsLikeTheWholeFont) {
    if (std::system("mutool -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool not installed";
    // The Latin row has "ffi" twice, which a face may draw as a ligature, and Arabic letters take
    // joined forms, so glyphs need not match characters one to one.
    const struct {
        const char* face;
        const char* text;
    } rows[] = {
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "Office affinity, 42 %"},
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85"},
    };
    // The process id keeps test processes running at the same time from overwriting each other's
    // pictures.
    const fs::path folder =
        fs::temp_directory_path() / fmt::format("folionix-subset-render-{}", ::getpid());
    fs::create_directories(folder);
    for (const auto& [face, text] : rows) {
        SCOPED_TRACE(face);
        const cos::Bytes program = folionix::testing::read_file_bytes(face);
        // Skipping returns from the whole test, so a missing face also ends the rows after it.
        if (program.empty()) GTEST_SKIP() << "font package not installed";
        const auto row = shape_text_row(program, text);
        ASSERT_TRUE(row) << row.error().to_string();

        // In the whole font the code shown is the glyph id itself.
        const cos::Bytes whole = page_with_row(
            *row,
            [&](cos::Document& doc, cos::Dictionary& fonts) {
                return embed_font_for_text(doc, fonts, program, "TestFace");
            },
            [](std::size_t, const ShapedGlyph& g) { return g.glyph; });
        const cos::Bytes subset = page_with_row(
            *row,
            [&](cos::Document& doc, cos::Dictionary& fonts) {
                // This subset is coded by position instead: the third glyph of the row is shown as
                // <0003> whatever its id, yet both pages must draw alike.
                auto name = embed_shaped_subset(doc, fonts, program, "TestFace", row->glyphs);
                // The stored program is checked on its own as well, since a renderer may tolerate
                // a damaged font. A failed embedding is passed on for `page_with_row` to report.
                if (name) { EXPECT_TRUE(check_font_program(embedded_program(doc, fonts, *name))); }
                return name;
            },
            [](std::size_t index, const ShapedGlyph&) { return index + 1; });
        ASSERT_FALSE(whole.empty());
        ASSERT_FALSE(subset.empty());

        const cos::Bytes drawn_whole = draw(whole, folder, "whole");
        const cos::Bytes drawn_subset = draw(subset, folder, "subset");
        // 400 x 120 points at 144 dpi: the grey map ends with 800 x 240 pixels.
        constexpr std::size_t kPixels = 800 * 240;
        // This must come before the next check, which steps back kPixels from the end and would
        // leave the buffer if the picture were shorter.
        ASSERT_GT(drawn_whole.size(), kPixels);
        // Grey 0 is black, so at least one dark pixel proves that ink was laid down; without this,
        // two blank pages would compare equal.
        EXPECT_LT(*std::min_element(drawn_whole.end() - kPixels, drawn_whole.end()), 64)
            << "the row was not drawn";
        // The comparison is exact and takes in the header, so a difference in picture size fails
        // too.
        EXPECT_EQ(drawn_whole, drawn_subset);
    }
    fs::remove_all(folder);
}

// The subset for new text keeps its glyphs under their ids: the same glyph ids shown with it
// draw as with the whole face, TrueType and CFF outlines alike.
TEST(SubsetRendering, TextSubsetDrawsLikeTheWholeFont) {
    if (std::system("mutool -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool not installed";
    // One face has TrueType outlines and the other CFF, which are subset in different ways.
    const char* const faces[] = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                 "/usr/share/fonts/opentype/inter/Inter-Regular.otf"};
    const std::string text = "Zebra quiz, 42 %";
    const fs::path folder =
        fs::temp_directory_path() / fmt::format("folionix-text-subset-render-{}", ::getpid());
    fs::create_directories(folder);
    for (const char* face : faces) {
        SCOPED_TRACE(face);
        const cos::Bytes program = folionix::testing::read_file_bytes(face);
        if (program.empty()) GTEST_SKIP() << "font package not installed";
        const auto row = shape_text_row(program, text);
        ASSERT_TRUE(row) << row.error().to_string();
        // One code function serves both pages because this subset keeps the original glyph ids; a
        // renumbered glyph would draw wrongly or not at all.
        const auto glyph_id = [](std::size_t, const ShapedGlyph& g) { return g.glyph; };
        const cos::Bytes whole = page_with_row(
            *row,
            [&](cos::Document& doc, cos::Dictionary& fonts) {
                return embed_font_for_text(doc, fonts, program, "TestFace");
            },
            glyph_id);
        const cos::Bytes subset = page_with_row(
            *row,
            [&](cos::Document& doc, cos::Dictionary& fonts) {
                // The subset is made from the text, not from the shaped row, so it must itself
                // find the glyphs that shaping picks.
                return embed_font_subset_for_text(doc, fonts, program, "TestFace", text);
            },
            glyph_id);
        ASSERT_FALSE(whole.empty());
        ASSERT_FALSE(subset.empty());
        // Sizes are of the complete PDFs: a whole-font file of 400,000 bytes requires a subset
        // file under 100,000. This shows that glyphs were really dropped, as embedding the full
        // font again would also draw identically.
        EXPECT_LT(subset.size() * 4, whole.size());

        const cos::Bytes drawn_whole = draw(whole, folder, "whole");
        const cos::Bytes drawn_subset = draw(subset, folder, "subset");
        constexpr std::size_t kPixels = 800 * 240;
        ASSERT_GT(drawn_whole.size(), kPixels);
        // Guards again against two equally blank pages.
        EXPECT_LT(*std::min_element(drawn_whole.end() - kPixels, drawn_whole.end()), 64)
            << "the row was not drawn";
        EXPECT_EQ(drawn_whole, drawn_subset);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::fonts
