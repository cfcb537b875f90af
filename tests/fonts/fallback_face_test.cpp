// The installed face chosen for a text, over Debian's font packages (fonts-dejavu-core,
// fonts-noto-core, fonts-noto-cjk, fonts-urw-base35).
#include "fonts/fallback_face.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fonts/collection_face.hpp"
#include "fonts/name_table.hpp"
#include "support/corpus.hpp"

namespace folionix::fonts {
namespace {

constexpr const char* kCjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

bool debian_fonts_installed() {
    return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
           std::filesystem::exists(kCjkCollection);
}

TEST(FallbackFace, FamilyAndStyleFirstThenCoverage) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    const struct {
        FaceRequest request;
        const char* text;
        const char* postscript_name;  // empty: only the family prefix is checked
        const char* family_prefix;
    } cases[] = {
        // The face asked for covers the text.
        {{"DejaVu Sans"}, "Ελληνικά", "DejaVuSans", "DejaVu Sans"},
        {{"DejaVu Sans", true}, "Привет, мир", "DejaVuSans-Bold", "DejaVu Sans"},
        {{"DejaVu Serif", false, true}, "Grüße", "DejaVuSerif-Italic", "DejaVu Serif"},
        // Line breaks and tabs need no glyph.
        {{"DejaVu Sans Mono"}, "a\tb\r\nc", "DejaVuSansMono", "DejaVu Sans Mono"},
        // The family lacks the ideographs: another installed face that has them.
        {{"DejaVu Sans"}, "Hello, 中文", "", "Noto Sans CJK"},
        // The language ranks the faces of one collection.
        {{"DejaVu Sans", false, false, "zh-cn"}, "中文", "", "Noto Sans CJK SC"},
        {{"DejaVu Sans", false, false, "ja"}, "日本語", "", "Noto Sans CJK JP"},
        {{"DejaVu Sans", false, false, "zh-tw"}, "中文", "", "Noto Sans CJK TC"},
        // Without one, the text's own letters choose.
        {{"DejaVu Sans"}, "中文", "", "Noto Sans CJK SC"},
        {{"DejaVu Sans"}, "日本語です", "", "Noto Sans CJK JP"},
        {{"DejaVu Sans"}, "한국어", "", "Noto Sans CJK KR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto face = fallback_face(c.request, c.text);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->family.rfind(c.family_prefix, 0), 0u) << face->family;
        if (*c.postscript_name) {
            EXPECT_EQ(face->postscript_name, c.postscript_name);
        }
        ASSERT_TRUE(face->program);
        // A program of its own, which the name table readers and the embedding take.
        EXPECT_TRUE(check_embeddable(*face->program)) << face->path;
    }
}

TEST(FallbackFace, PassesOverFacesThatMayNotBeEmbedded) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    // Fontconfig draws Times in URW's Nimbus Roman, whose licence we don't accept for
    // embedding: another face stands in.
    const auto face = fallback_face({"Times"}, "Times");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->postscript_name.find("Nimbus"), std::string::npos);
    EXPECT_TRUE(check_embeddable(*face->program));
}

// Every face offered for a text is one that can be embedded: Nimbus Sans draws Greek, but its
// licence is not one we accept, so a click on it could do nothing. IPAex Gothic (IPA Font
// License) is offered for Japanese.
TEST(FacesCovering, OffersOnlyFacesThatMayBeEmbedded) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    for (const char* text : {"Ωμέγα", "ゴシック体"}) {
        SCOPED_TRACE(text);
        const auto faces = faces_covering(FaceRequest{}, text, 64);
        ASSERT_FALSE(faces.empty());
        for (const CoveringFace& face : faces) {
            EXPECT_NE(face.family, "Nimbus Sans");
            EXPECT_TRUE(installed_face_program(face)) << face.family << " can't be embedded";
        }
    }
    const auto japanese = faces_covering(FaceRequest{}, "ゴシック体", 64);
    if (std::filesystem::exists("/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf")) {
        EXPECT_TRUE(std::ranges::any_of(
            japanese, [](const CoveringFace& f) { return f.family == "IPAexGothic"; }));
    }
}

TEST(FallbackFace, NoneWhenNothingCoversOrSystemFontsAreOff) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    // A private-use character of plane 16 is in no installed font.
    EXPECT_FALSE(fallback_face({"DejaVu Sans"}, "abc \xF4\x8F\xBF\xBD"));
    ::setenv("FOLIONIX_SYSTEM_FONTS", "0", 1);
    EXPECT_FALSE(fallback_face({"DejaVu Sans"}, "abc"));
    ::unsetenv("FOLIONIX_SYSTEM_FONTS");
    EXPECT_TRUE(fallback_face({"DejaVu Sans"}, "abc"));
}

TEST(CollectionFace, CopiesOneFaceOut) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    const cos::Bytes collection = folionix::testing::read_file_bytes(kCjkCollection);
    std::vector<std::string> families;
    for (std::uint32_t i = 0;; ++i) {
        const auto face = collection_face(collection, i);
        if (!face)
            break;
        const auto names = family_name(*face);
        ASSERT_TRUE(names) << i;
        families.push_back(names->family);
    }
    // Japanese, Korean, Simplified and Traditional Chinese, Hong Kong, each in sans and mono.
    EXPECT_EQ(families.size(), 10u);
    EXPECT_NE(std::ranges::find(families, "Noto Sans CJK SC"), families.end());

    const cos::Bytes plain =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(collection_face(plain, 0), plain);
    EXPECT_FALSE(collection_face(plain, 1));
}

// The licence is judged from the face's name and OS/2 tables read from the file as it is from
// the whole face copied out, for the faces of a collection, a plain file, a refused licence and
// a file cut short; the rest of the file is not read.
TEST(CollectionFace, TheLicenceTablesFromTheFileJudgeAsTheWholeFace) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    constexpr std::array<std::uint32_t, 2> tags = {0x6E616D65, 0x4F532F32};
    const std::filesystem::path cut =
        std::filesystem::path(::testing::TempDir()) / "cut-collection.ttc";
    {
        const cos::Bytes collection = folionix::testing::read_file_bytes(kCjkCollection);
        std::ofstream(cut, std::ios::binary)
            .write(reinterpret_cast<const char*>(collection.data()), 100000);
    }
    struct Case {
        std::filesystem::path file;
        std::uint32_t faces;  // faces checked, the last one past the file's own
    };
    for (const Case& c : {Case{kCjkCollection, 11},
                         Case{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 2},
                         Case{"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 1},
                         Case{cut, 1}}) {
        if (!std::filesystem::exists(c.file))
            continue;
        const cos::Bytes whole = folionix::testing::read_file_bytes(c.file);
        for (std::uint32_t i = 0; i < c.faces; ++i) {
            SCOPED_TRACE(::testing::Message() << c.file << " face " << i);
            const auto face = collection_face(whole, i);
            const auto tables = face_tables_from_file(c.file, i, tags);
            ASSERT_EQ(tables.has_value(), face.has_value());
            if (!face)
                continue;
            EXPECT_LT(tables->size(), 64u << 10);
            EXPECT_TRUE(check_embeddable(*tables) == check_embeddable(*face));
        }
    }
    EXPECT_FALSE(face_tables_from_file("/nonexistent/font.ttf", 0, tags));
}

TEST(CollectionFace, RefusesBrokenCollections) {
    if (!debian_fonts_installed())
        GTEST_SKIP() << "Debian's font packages not installed";
    const cos::Bytes collection = folionix::testing::read_file_bytes(kCjkCollection);
    // Cut inside the first face's tables, inside its directory, inside the header.
    for (const std::size_t size : {std::size_t{100000}, std::size_t{60}, std::size_t{10}}) {
        const std::span<const std::uint8_t> cut(collection.data(), size);
        EXPECT_FALSE(collection_face(cut, 0)) << size;
    }
    // A face offset pointing at something that isn't a face.
    cos::Bytes bent(collection.begin(), collection.begin() + 4096);
    bent[12] = bent[13] = bent[14] = 0, bent[15] = 4;
    EXPECT_FALSE(collection_face(bent, 0));
    EXPECT_FALSE(collection_face(cos::Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '7'}, 0));
}

}  // namespace
}  // namespace folionix::fonts
