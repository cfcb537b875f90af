#include "fonts/sfnt_unicode_map.hpp"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "support/many_glyph_type1.hpp"

namespace folionix::fonts {
namespace {

cos::Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), {});
}

// The glyph FreeType finds for each character through the program's Unicode map.
std::vector<unsigned> unicode_glyphs(const cos::Bytes& program, std::u32string_view text) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    std::vector<unsigned> out;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0, &face) == 0) {
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
            for (const char32_t c : text) out.push_back(FT_Get_Char_Index(face, c));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

TEST(SfntUnicodeMap, AProgramMappedByCodeIsDrawnByCharacter) {
    const cos::Bytes program = read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // As a subsetter numbers its glyphs: "é" and "A" on glyphs of its own choosing.
    const auto mapped = with_unicode_map(program, {{U'é', 7}, {U'A', 3}, {U'A', 9}, {0x1F600, 4}});
    ASSERT_TRUE(mapped);
    EXPECT_EQ(unicode_glyphs(*mapped, U"Aé\U0001F600b"), (std::vector<unsigned>{3, 7, 0, 0}));
    // The other tables stay readable: the glyphs still draw.
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, mapped->data(), static_cast<FT_Long>(mapped->size()), 0, &face), 0);
    EXPECT_EQ(FT_Load_Glyph(face, 7, FT_LOAD_NO_SCALE), 0);
    EXPECT_GT(face->glyph->outline.n_points, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    EXPECT_FALSE(with_unicode_map(program, {}));
    EXPECT_FALSE(with_unicode_map(cos::Bytes{'%', '!', 'P', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, {{U'A', 1}}));
    EXPECT_FALSE(with_unicode_map(cos::Bytes(program.begin(), program.begin() + 40), {{U'A', 1}}));
}

// A Type 1 program is carried as CFF of only the glyphs the map reaches, renumbered from 1, so
// a font of tens of thousands of glyphs costs what the page's few cost; each keeps its outline
// and its advance.
// Two glyphs read as one letter (an "a" and its small cap): the first code's glyph takes the
// letter, the other is given a private character, shared by every code that draws it, past one
// a code reads as; the map drawn by character then reaches both.
TEST(SfntUnicodeMap, AGlyphAnotherTakesTheCharacterOfIsMappedFromAPrivateOne) {
    const std::vector<CodeGlyph> codes = {
        {10, U'a', 5}, {11, U'b', 6}, {40, U'a', 30}, {41, 0xE000, 31}, {42, U'a', 30}, {43, U'b', 32}};
    const CodeCharacterMap map = code_character_map(codes);
    EXPECT_EQ(map.private_codes, (std::map<std::uint32_t, char32_t>{{40, 0xE001}, {42, 0xE001}, {43, 0xE002}}));
    const UnicodeGlyphs expected = {{U'a', 5},  {U'b', 6},  {U'a', 30},   {0xE000, 31},
                                    {U'a', 30}, {U'b', 32}, {0xE001, 30}, {0xE002, 32}};
    EXPECT_EQ(map.glyphs, expected);
    const cos::Bytes program = read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto mapped = with_unicode_map(program, map.glyphs);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(unicode_glyphs(*mapped, U"ab\uE000\uE001\uE002"), (std::vector<unsigned>{5, 6, 31, 30, 32}));
    EXPECT_TRUE(code_character_map({{1, U'a', 5}, {2, U'b', 6}}).private_codes.empty());
}

// Characters past 16 bits (an emoji, a plane-2 ideograph) each get a private character for
// their glyph, which the map drawn by character reaches; a private one a code reads as is
// passed over, and their codes keep their own characters.
TEST(SfntUnicodeMap, ACharacterPastTheBasicPlaneIsDrawnByAPrivateOne) {
    const std::vector<CodeGlyph> codes = {
        {1, U'O', 5}, {2, 0xE000, 6}, {3, 0x1F603, 7}, {4, 0x20054, 8}, {5, 0x1F603, 7}};
    const CodeCharacterMap map = code_character_map(codes);
    EXPECT_EQ(map.wide_characters,
              (std::map<char32_t, char32_t>{{0x1F603, 0xE001}, {0x20054, 0xE002}}));
    EXPECT_TRUE(map.private_codes.empty());
    const cos::Bytes program = read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto mapped = with_unicode_map(program, map.glyphs);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(unicode_glyphs(*mapped, U"O\uE000\uE001\uE002"), (std::vector<unsigned>{5, 6, 7, 8}));
}

TEST(SfntUnicodeMap, AType1ProgramKeepsOnlyTheMappedGlyphs) {
    const std::string type1 = folionix::testing::many_glyph_type1(20000).bytes;
    const cos::Bytes program(type1.begin(), type1.end());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face source = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0, &source), 0);
    ASSERT_EQ(source->num_glyphs, 20000);
    const FT_UInt a = FT_Get_Name_Index(source, "A"), z = FT_Get_Name_Index(source, "z");
    const FT_UInt last = FT_Get_Name_Index(source, "g19946");
    ASSERT_TRUE(a != 0 && z != 0 && last == 19999);
    // "B" drawn by A's glyph as a subset's own encoding may do; glyph 19,999 given to "é".
    const auto mapped = with_unicode_map(program, {{U'z', z}, {U'A', a}, {U'B', a}, {U'é', last}});
    ASSERT_TRUE(mapped);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, mapped->data(), static_cast<FT_Long>(mapped->size()), 0, &face), 0);
    EXPECT_EQ(face->num_glyphs, 4);  // .notdef, A, z and g19946
    EXPECT_EQ(unicode_glyphs(*mapped, U"ABzé"), (std::vector<unsigned>{1, 1, 2, 3}));
    for (const auto& [c, from] : {std::pair{U'A', a}, {U'z', z}, {U'é', last}}) {
        ASSERT_EQ(FT_Load_Glyph(source, from, FT_LOAD_NO_SCALE), 0);
        const FT_Pos advance = source->glyph->advance.x;
        FT_BBox box{}, converted{};
        FT_Outline_Get_CBox(&source->glyph->outline, &box);
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE), 0);
        FT_Outline_Get_CBox(&face->glyph->outline, &converted);
        EXPECT_EQ(face->glyph->advance.x, advance) << static_cast<unsigned>(c);
        EXPECT_GT(face->glyph->outline.n_points, 0) << static_cast<unsigned>(c);
        EXPECT_EQ(std::tie(converted.xMin, converted.yMin, converted.xMax, converted.yMax),
                  std::tie(box.xMin, box.yMin, box.xMax, box.yMax)) << static_cast<unsigned>(c);
    }
    FT_Done_Face(face);
    FT_Done_Face(source);
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace folionix::fonts
