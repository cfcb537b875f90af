// A form field's value in a script its font lacks is drawn from an installed face embedded as a
// subset: in the session's own drawing, and in what mutool, poppler and qpdf read of the saved
// file.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/page_ink.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

using folionix::testing::command_output;

// "salad πʬ", the value the corpus form holds.
constexpr std::string_view kStored = "salad \xCF\x80\xCA\xAC";
// The box of the field holding it.
constexpr std::array<double, 4> kFieldBox{113.649, 260.151, 351.101, 278.099};

std::string session_page_text(const OpenDocument& doc) {
    auto context = doc.render_context(render::mupdf::mupdf_engine());
    if (!context) return {};
    const render::RenderResult drawn = context->render_page(render::page_text_job(0));
    return drawn.text ? drawn.text->text_range(0, drawn.text->chars.size()) : std::string();
}

// The line of a page's text where the field's value starts ("Where's my form?" is elsewhere).
std::string field_line(const std::string& text) {
    const std::size_t at = text.find("salad");
    if (at == std::string::npos) return {};
    return text.substr(at, text.find('\n', at) - at);
}

// The subset fonts pdffonts lists with their ToUnicode maps ("emb sub uni" all "yes").
std::vector<std::string> embedded_subsets(const std::string& path) {
    std::istringstream lines(command_output("pdffonts '" + path + "' 2>/dev/null"));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() >= 6 && w[0].size() > 7 && w[0][6] == '+' && w[w.size() - 5] == "yes" &&
            w[w.size() - 4] == "yes" && w[w.size() - 3] == "yes")
            found.push_back(w[0]);
    }
    return found;
}

TEST(FieldFallbackGlyphs, ValuesTheFieldFontLacksAreDrawnOnScreenAndInTheSavedFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto original = cos::make_buffer(
        folionix::testing::read_file_bytes(folionix::testing::kCorpus / "forms/field-types.pdf"));
    // Typed after the stored value: Greek alone (one installed face has it all); Cyrillic,
    // Chinese and Greek (one CJK face has them all); and a symbol beside Chinese, which no
    // installed face has together, so each character takes its own face.
    for (const std::string_view added :
         {" \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
          " \xD0\x96\xD1\x83\xD0\xBA \xE4\xB8\xAD\xE6\x96\x87 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
          " \xE2\x98\xBA \xE4\xB8\xAD\xE6\x96\x87"}) {
        const std::string typed = std::string(kStored) + std::string(added);
        SCOPED_TRACE(typed);
        Engine engine;
        const auto id = engine.open_bytes("field-types.pdf", std::nullopt, original);
        ASSERT_TRUE(id) << id.error().to_string();
        // The form asks for appearances: the stored value is drawn at once, its Greek included.
        const std::string opened = session_page_text(*engine.find(*id));
        if (field_line(opened).find('?') != std::string::npos)
            GTEST_SKIP() << "no installed face draws Greek";
        EXPECT_EQ(field_line(opened), kStored) << opened;

        ASSERT_TRUE(engine.apply_change(
            *id, EditOp{EditOp::FillField{"text2", {FieldValue::Text{typed}}}}));
        const std::string shown = session_page_text(*engine.find(*id));
        EXPECT_EQ(field_line(shown), typed) << shown;

        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
        const folionix::testing::TempFile file((*saved)->bytes(), "field-fallback.pdf");
        const std::string mutool =
            command_output("mutool draw -q -F txt -o - '" + file.path() + "' 1 2>/dev/null");
        EXPECT_EQ(field_line(mutool), typed) << mutool;
        // Flattened by qpdf into page content, poppler's text extraction reads it too.
        const folionix::testing::TempFile flat((*saved)->bytes(), "field-fallback-flat.pdf");
        command_output("qpdf --flatten-annotations=all '" + file.path() + "' '" + flat.path() +
                       "' 2>/dev/null");
        const std::string poppler = command_output("pdftotext '" + flat.path() + "' - 2>/dev/null");
        EXPECT_EQ(field_line(poppler), typed) << poppler;

        // The form no longer asks viewers for appearances: pdftoppm draws the field's own, with
        // about as much ink as mutool.
        const auto ink = folionix::testing::box_ink(file.path(), kFieldBox, 792);
        EXPECT_GT(ink.mutool, 60u);
        EXPECT_NEAR(static_cast<double>(ink.poppler), static_cast<double>(ink.mutool),
                    0.25 * static_cast<double>(ink.mutool));

        const folionix::testing::TempFile before(original->bytes(), "field-types.pdf");
        EXPECT_GT(embedded_subsets(file.path()).size(), embedded_subsets(before.path()).size())
            << command_output("pdffonts '" + file.path() + "'");
    }
}

}  // namespace
}  // namespace folionix::engine
