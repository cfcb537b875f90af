#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/document/font_index.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;

// An openly licensed face and one whose licence is not among those we embed.
const fs::path kOpenFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const fs::path kRefusedFont = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// The font's bytes with its PostScript name records (name ID 6) renumbered to a font-specific
// ID, so that the font reads as having none.
std::vector<char> without_postscript_name(const fs::path& font) {
    std::ifstream in(font, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) << 8 |
                                        static_cast<unsigned char>(b[at + 1]));
    };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    for (std::size_t t = 0; t < u16(4); ++t) {
        const std::size_t record = 12 + 16 * t;
        if (std::string(&b[record], 4) != "name") continue;
        const std::size_t table = u32(record + 8);
        for (std::size_t n = 0; n < u16(table + 2); ++n) {
            const std::size_t id = table + 6 + 12 * n + 6;
            if (u16(id) == 6) b[id] = 1;  // 6 becomes 262
        }
    }
    return b;
}

class FontIndex : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kOpenFont) || !fs::exists(kRefusedFont))
            GTEST_SKIP() << "fonts missing";
        root_ = fs::temp_directory_path() /
                ("folionix-fonts-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path copy(const fs::path& from, const fs::path& to) {
        fs::create_directories((root_ / to).parent_path());
        fs::copy_file(from, root_ / to);
        return root_ / to;
    }

    fs::path root_;
};

TEST_F(FontIndex, IndexesEmbeddableFontsByNameAndNeverFollowsLinks) {
    const auto upper = copy(kOpenFont, "a/Upper.TTF");
    const auto second = copy(kOpenFont, "b/second.otf");
    copy(kOpenFont, "a/.ttf");
    copy(kOpenFont, "a/coll.ttc");
    copy(kRefusedFont, "a/refused.ttf");
    // A link back to the root would loop, and repeat entries, if it were followed.
    fs::create_directory_symlink(root_, root_ / "a" / "loop");
    const auto found = index_font_folders({root_, root_ / "a"});
    // A single face named as a collection is read as what it is.
    ASSERT_EQ(found.size(), 3u);
    // Equal PostScript names are ordered by path.
    EXPECT_EQ(found[0].path, upper);
    EXPECT_EQ(found[1].path, root_ / "a/coll.ttc");
    EXPECT_EQ(found[2].path, second);
    EXPECT_EQ(found[0].postscript_name, "NotoSans-Regular");
    EXPECT_EQ(found[0].family, "Noto Sans");
    EXPECT_EQ(found[0].style, "Regular");
}

TEST_F(FontIndex, EveryFaceOfACollectionUnderItsOwnNames) {
    const fs::path cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!fs::exists(cjk)) GTEST_SKIP() << "Debian's CJK fonts not installed";
    // A CFF-flavoured collection larger than a plain font is ever allowed to be.
    copy(cjk, "cjk/NotoSansCJK-Regular.ttc");
    const auto found = index_font_folders({root_});
    ASSERT_GE(found.size(), 5u);
    std::set<std::uint32_t> faces;
    for (const FontFile& face : found) {
        EXPECT_TRUE(face.family.starts_with("Noto Sans CJK") ||
                    face.family.starts_with("Noto Sans Mono CJK")) << face.family;
        EXPECT_EQ(face.style, "Regular");
        faces.insert(face.index);
    }
    EXPECT_EQ(faces.size(), found.size()) << "one entry per face";
    EXPECT_TRUE(std::ranges::is_sorted(found, {}, &FontFile::postscript_name));
}

// Family and style are the name table's (IDs 1 and 2), also where fontconfig lists the face under
// its typographic family and a style to go with it.
TEST_F(FontIndex, NamedByTheNameTableNotByFontconfig) {
    struct Case {
        const char* file;
        const char* family;
        const char* style;
    };
    const std::vector<Case> cases = {
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "Noto Sans", "Regular"},
        // fontconfig: "DejaVu Sans", "Condensed Bold"
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed",
         "Bold"},
        // fontconfig: "JetBrains Mono", "Medium Italic"
        {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-MediumItalic.ttf",
         "JetBrains Mono Medium", "Italic"},
        // fontconfig: "Noto Sans Inscriptional Pahlavi"
        {"/usr/share/fonts/truetype/noto/NotoSansInscriptionalPahlavi-Regular.ttf",
         "Noto Sans InsPahlavi", "Regular"},
    };
    for (const auto& c : cases) {
        if (!fs::exists(c.file)) {
            ADD_FAILURE() << "font missing: " << c.file;
            continue;
        }
        const auto folder = fs::path(c.file).stem();
        copy(c.file, folder / fs::path(c.file).filename());
        const auto found = index_font_folders({root_ / folder});
        ASSERT_EQ(found.size(), 1u) << c.file;
        EXPECT_EQ(found[0].family, c.family) << c.file;
        EXPECT_EQ(found[0].style, c.style) << c.file;
    }
}

// Ordered by PostScript name, then by path; a font without one stands under its family name with
// the spaces taken out.
TEST_F(FontIndex, OrderedByPostScriptNameAndAMissingOneTakesTheFamily) {
    const fs::path bold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    if (!fs::exists(bold)) GTEST_SKIP() << "fonts missing";
    const auto regular = copy(kOpenFont, "a/regular.ttf");
    const auto bold_copy = copy(bold, "z/bold.ttf");
    const auto nameless = root_ / "m/nameless.ttf";
    fs::create_directories(nameless.parent_path());
    const std::vector<char> bytes = without_postscript_name(kOpenFont);
    std::ofstream(nameless, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto found = index_font_folders({root_});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].postscript_name, "NotoSans");
    EXPECT_EQ(found[0].path, nameless);
    EXPECT_EQ(found[1].postscript_name, "NotoSans-Bold");
    EXPECT_EQ(found[1].path, bold_copy);
    EXPECT_EQ(found[2].postscript_name, "NotoSans-Regular");
    EXPECT_EQ(found[2].path, regular);
}

TEST_F(FontIndex, SizeAndByteBudgetLimits) {
    const auto size = fs::file_size(kOpenFont);
    copy(kOpenFont, "big/x.ttf");
    copy(kOpenFont, "small/y.ttf");
    // A file above the per-file cap is ignored without touching the budget.
    FontWalkLimits per_file;
    per_file.max_file_bytes = size - 1;
    EXPECT_TRUE(index_font_folders({root_}, per_file).empty());
    per_file.max_file_bytes = size;
    EXPECT_EQ(index_font_folders({root_}, per_file).size(), 2u);
    // A budget for one file reads exactly one.
    FontWalkLimits budget;
    budget.total_bytes = size + size / 2;
    EXPECT_EQ(index_font_folders({root_}, budget).size(), 1u);
}

TEST(SystemFontFolders, ComeFromFontconfig) {
    for (const auto& folder : system_font_folders())
        EXPECT_TRUE(folder.is_absolute()) << folder;
}

}  // namespace
}  // namespace folionix::engine
