// Rows set in an installed face, embedded as a subset: what poppler reads back from the saved
// page (pdftotext, pdffonts) and whether qpdf finds the file sound.
#include "fonts/subset_text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "fonts/fallback_face.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::fonts {
namespace {

namespace fs = std::filesystem;

// A one-page document showing each face's rows one under another, in the face `fallback_face`
// gives for them.
cos::Bytes page_with_rows(const std::vector<std::pair<FaceRequest, std::vector<std::string>>>& sets) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary fonts;
    std::string content;
    // Baselines start 40 points below the top of the 600-point page and drop 30 per row across
    // sets, so two rows and then one sit at 560, 530 and 500.
    double y = 560;
    for (const auto& [request, rows] : sets) {
        // The face is chosen for all the rows of a set together, because they share one font
        // resource.
        std::string joined;
        for (const std::string& row : rows) joined += row;
        const auto face = fallback_face(request, joined);
        EXPECT_TRUE(face) << joined;
        if (!face) return {};
        // The size given here is the one the Tf operator sets below; keep the two equal.
        const auto set = embed_text_rows(doc, fonts, *face->program, face->postscript_name, rows, 18);
        EXPECT_TRUE(set) << set.error().to_string();
        if (!set) return {};
        for (const std::string& show : set->shows) {
            // Each show string brings its own showing operator, so only the font, the position and
            // the text object are added around it.
            content += fmt::format("BT /{} 18 Tf 1 0 0 1 40 {} Tm\n{}ET\n", set->resource, y, show);
            y -= 30;
        }
    }
    const cos::ObjectId contents =
        doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end())));
    // Object 1 becomes the page tree further down; the page can refer to it already because the id
    // is fixed.
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")},
        {"Parent", tree},
        {"MediaBox", cos::Array{0, 0, 595, 600}},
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

TEST(EmbedTextRows, GreekCyrillicAndChineseReadBack) {
    // Both the CJK font and the poppler tools are needed; the shell returns non-zero when a
    // command is not found.
    if (!fs::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc") ||
        std::system("pdffonts -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Debian's fonts or poppler-utils not installed";
    // Both requests name DejaVu Sans, but the Chinese row has to come from another face, which the
    // font listing below confirms.
    const cos::Bytes pdf = page_with_rows({
        {{"DejaVu Sans"}, {"Καλημέρα κόσμε", "Привет, мир AVA"}},
        {{"DejaVu Sans", false, false, "zh-cn"}, {"你好，世界"}},
    });
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(pdf));
    const fs::path file = folionix::testing::unique_temp_path("embed-text-rows.pdf");
    folionix::testing::write_bytes(file, pdf);

    const std::string text =
        folionix::testing::command_output(fmt::format("pdftotext -layout '{}' -", file.string()));
    // The content holds the subset's own codes, not characters, so the text reads back only if the
    // fonts map those codes to Unicode. "AVA" also shows that kerning adjustments are not taken
    // for spaces.
    EXPECT_NE(text.find("Καλημέρα κόσμε"), std::string::npos) << text;
    EXPECT_NE(text.find("Привет, мир AVA"), std::string::npos) << text;
    EXPECT_NE(text.find("你好，世界"), std::string::npos) << text;

    // Both faces embedded as subsets: TrueType outlines as a CIDFontType2, the CJK face's CFF
    // outlines as an OpenType CIDFontType0.
    const std::string listed =
        folionix::testing::command_output(fmt::format("pdffonts '{}'", file.string()));
    // The plus sign ends the subset tag before the name, and the space after it rules out longer
    // names such as DejaVuSans-Bold.
    EXPECT_NE(listed.find("+DejaVuSans "), std::string::npos) << listed;
    // The three "yes" columns mean embedded, subset and having a Unicode map.
    EXPECT_NE(listed.find("CID TrueType      Custom           yes yes yes"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("+NotoSansCJKsc-Regular"), std::string::npos) << listed;
    EXPECT_NE(listed.find("CID Type 0C (OT)  Custom           yes yes yes"), std::string::npos)
        << listed;
    fs::remove(file);
}

TEST(EmbedTextRows, KerningRepeatedCodesAndRefusals) {
    const auto face = fallback_face({"DejaVu Sans"}, "AVA");
    // A different face may be returned when DejaVu Sans is absent, so the name is checked too; the
    // kerning and missing glyphs expected below belong to this font.
    if (!face || face->postscript_name != "DejaVuSans") GTEST_SKIP() << "DejaVu Sans not installed";
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary fonts;
    // The empty row in the middle must keep its place, so that shows and advances still line up
    // with the rows by index.
    const std::vector<std::string> rows = {"AVA", "", "VA"};
    const auto set = embed_text_rows(doc, fonts, *face->program, "DejaVuSans", rows, 12);
    ASSERT_TRUE(set) << set.error().to_string();
    ASSERT_EQ(set->shows.size(), 3u);
    // "A" and "V" keep one code each across rows; the pair is kerned closer.
    EXPECT_EQ(set->shows[0].substr(0, 8), "[<0001> ");
    EXPECT_NE(set->shows[0].find("<0002>"), std::string::npos);
    EXPECT_EQ(set->shows[0].find("<0003>"), std::string::npos);
    EXPECT_NE(set->shows[2].find("[<0002> "), std::string::npos) << set->shows[2];
    EXPECT_EQ(set->shows[1], "");
    EXPECT_GT(set->advances[0], set->advances[2]);
    // The three rows share a single font resource.
    EXPECT_EQ(fonts.size(), 1u);

    // "a" and "b" have glyphs, so the refusal must come from the third character, and the message
    // has to name it.
    const std::vector<std::string> ideographs = {"ab中"};
    const auto refused = embed_text_rows(doc, fonts, *face->program, "DejaVuSans", ideographs, 12);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the font DejaVuSans has no glyph for \"中\" (U+4E2D)");
    // A line break inside a row is refused.
    const std::vector<std::string> broken = {"a\nb"};
    EXPECT_FALSE(embed_text_rows(doc, fonts, *face->program, "DejaVuSans", broken, 12));
    // Still one entry: neither refused call has added a font.
    EXPECT_EQ(fonts.size(), 1u);
}

}  // namespace
}  // namespace folionix::fonts
