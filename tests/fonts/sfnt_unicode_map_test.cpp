#include "fonts/sfnt_unicode_map.hpp"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
}  // namespace folionix::fonts
