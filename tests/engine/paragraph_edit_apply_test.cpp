// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// A paragraph edit through the session: the new text reaches text extraction, a refusal changes
// nothing, and undo gives back the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/commands/edit_op.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

std::vector<std::uint8_t> bytes_of(const cos::SharedBuffer& buffer) {
    return {buffer->bytes().begin(), buffer->bytes().end()};
}

TEST(ParagraphEdits, ApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::EditParagraph op;
    op.text = "Rewritten by the session";
    op.edit.font_size = 14;
    op.edit.colour = Colour{0, 0, 1};
    op.edit.move = Point{10, -10};
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto changed = engine.save_rewritten(*id);
    ASSERT_TRUE(changed);
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        const auto path = folionix::testing::unique_temp_path("folionix-paragraph-edit.pdf");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                      static_cast<std::streamsize>((*changed)->bytes().size()));
        }
        std::string text;
        // Line breaks of the layout don't matter, only the words and their order.
        for (const char c :
             folionix::testing::command_output("pdftotext -q '" + path.string() + "' -")) {
            const bool space = c == ' ' || c == '\n' || c == '\f';
            if (!space)
                text += c;
            else if (!text.empty() && text.back() != ' ')
                text += ' ';
        }
        EXPECT_NE(text.find("Rewritten by the session"), std::string::npos) << text;
        std::filesystem::remove(path);
    }
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));

    op.block = 10000;
    const auto refused = engine.apply_change(*id, EditOp{op});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("page 1 has no paragraph 10001"), std::string::npos)
        << refused.error().to_string();
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

// Style ranges take the styled rewrite; its result undoes like any other edit.
TEST(ParagraphEdits, StyledRangesApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::EditParagraph op;
    op.text = "Partly bold and underlined";
    op.edit.style_ranges.push_back(StyleRange{7, 11, 1 | 4});
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto changed = engine.save_rewritten(*id);
    ASSERT_TRUE(changed);
    if (std::system("pdffonts -v >/dev/null 2>&1") == 0) {
        const auto path = folionix::testing::unique_temp_path("folionix-styled-edit.pdf");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                      static_cast<std::streamsize>((*changed)->bytes().size()));
        }
        const std::string fonts =
            folionix::testing::command_output("pdffonts '" + path.string() + "'");
        EXPECT_NE(fonts.find("Times-Bold"), std::string::npos) << fonts;
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
        std::filesystem::remove(path);
    }
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
    ASSERT_TRUE(engine.redo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*changed));
}

// The format bar's face toggles arrive as a standard face and reach the page's fonts, also when
// the text itself is unchanged.
TEST(ParagraphEdits, StandardFaceFromTheFormatBar) {
    FOLIONIX_REQUIRE_CORPUS();
    if (std::system("pdffonts -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdffonts is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const std::vector<edit::TextBlock> paragraphs = page_text_blocks(*engine.find(*id), 0);
    ASSERT_FALSE(paragraphs.empty());

    EditOp::EditParagraph op;
    op.text = paragraphs.front().text;
    op.edit.standard_face = ParagraphEdit::StandardFace{1, true, false};
    op.edit.alignment = 1;
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto path = folionix::testing::unique_temp_path("folionix-face-edit.pdf");
    {
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                  static_cast<std::streamsize>((*changed)->bytes().size()));
    }
    const std::string fonts = folionix::testing::command_output("pdffonts '" + path.string() + "'");
    EXPECT_NE(fonts.find("Times-Bold"), std::string::npos) << fonts;
    std::filesystem::remove(path);
}

// The plain text replacement of a paragraph, here in a font embedded as a three-glyph subset.
TEST(ParagraphEdits, ReplaceParagraphTextApplyAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    if (std::system("pdftotext -v >/dev/null 2>&1 && qpdf --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext or qpdf is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "inkscape.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/truetype-inkscape.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::ReplaceParagraphText op;
    op.text = "Zanzibar";
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto path = folionix::testing::unique_temp_path("folionix-replace-paragraph.pdf");
    {
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*changed)->bytes().data()),
                  static_cast<std::streamsize>((*changed)->bytes().size()));
    }
    const std::string text =
        folionix::testing::command_output("pdftotext -q '" + path.string() + "' -");
    EXPECT_NE(text.find("Zanzibar"), std::string::npos) << text;
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    std::filesystem::remove(path);
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

TEST(ParagraphEdits, LoadDocumentFont) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto dejavu =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (dejavu.empty())
        GTEST_SKIP() << "DejaVu Sans is missing";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "helvetica.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "fonts/std14-helvetica-not-embedded.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    EditOp::LoadDocumentFont refused_font;
    refused_font.font = share_bytes({'n', 'o', 'p', 'e'});
    EXPECT_FALSE(engine.apply_change(*id, EditOp{refused_font}));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));

    EditOp::LoadDocumentFont load;
    load.font = share_bytes(std::vector<std::uint8_t>(dejavu.begin(), dejavu.end()));
    const auto applied = engine.apply_change(*id, EditOp{load});
    ASSERT_TRUE(applied) << applied.error().to_string();
    EXPECT_GT(engine.save_rewritten(*id).value()->bytes().size(), (*original)->bytes().size());
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(bytes_of(*engine.save_rewritten(*id)), bytes_of(*original));
}

}  // namespace
}  // namespace folionix::engine
