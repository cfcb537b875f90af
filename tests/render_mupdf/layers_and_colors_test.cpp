// Layer visibility and reading colours as they reach the drawn pixels and the page text.
#include <gtest/gtest.h>

#include <array>

#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::render {
namespace {

using testing::bytes_of;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;

using Rgb = std::array<int, 3>;

// The colour at (x, y) of a page drawn at scale 1 (x right, y down, in points).
Rgb pixel(const RenderResult& r, std::uint32_t x, std::uint32_t y) {
    // Takes the first three bytes of the pixel as red, green and blue and ignores the rest. The
    // row offset is computed in size_t so that the product cannot wrap at 32 bits. The point must
    // lie inside the drawn page.
    const auto* bytes =
        reinterpret_cast<const std::uint8_t*>(&r.pixels[std::size_t{y} * r.width + x]);
    return {int{bytes[0]}, int{bytes[1]}, int{bytes[2]}};
}

// Two groups: "Red" is on by default and holds a red square and the word Red; "Blue" is off
// by default and holds a blue square and the word Blue.
std::string layered_pdf() {
    // The extra objects are numbered in list order from here, so the Red group is object red and
    // the Blue group red + 1.
    const std::size_t red = first_extra_object(1);
    FixtureExtras extras;
    extras.objects = {"<< /Type /OCG /Name (Red) >>", "<< /Type /OCG /Name (Blue) >>"};
    extras.catalog = fmt::format(
        "/OCProperties << /OCGs [{0} 0 R {1} 0 R] /D << /Order [{0} 0 R {1} 0 R] /OFF [{1} 0 R] "
        ">> >>",
        red, red + 1);
    // The content stream cannot name an object directly in BDC; /R and /B reach the groups through
    // this resource dictionary.
    extras.resources = fmt::format("/Properties << /R {} 0 R /B {} 0 R >>", red, red + 1);
    const std::string content =
        "/OC /R BDC 1 0 0 rg 0 0 100 100 re f BT /F1 20 Tf 10 300 Td (Red) Tj ET EMC\n"
        "/OC /B BDC 0 0 1 rg 300 0 100 100 re f BT /F1 20 Tf 300 300 Td (Blue) Tj ET EMC\n";
    return make_pdf({{content}}, extras);
}

TEST(Layers, OverridesReplaceTheDefaultStates) {
    const std::uint32_t red = static_cast<std::uint32_t>(first_extra_object(1));
    struct Case {
        const char* name;
        std::vector<LayerOverride> layers;
        bool red_shown;
        bool blue_shown;
    };
    // An override holds object number, generation and whether the group is shown; a group without
    // one keeps the document's state. The groups have generation 0, so an override for generation
    // 1 leaves Red visible. With two overrides for Red, off and then on, the second decides.
    const std::vector<Case> cases = {
        {"document defaults", {}, true, false},
        {"both switched", {{red, 0, false}, {red + 1, 0, true}}, false, true},
        {"one switched on", {{red + 1, 0, true}}, true, true},
        {"other generation is another group", {{red, 1, false}}, true, false},
        {"last override of a group wins", {{red, 0, false}, {red, 0, true}}, true, false},
    };
    const Rgb white{255, 255, 255};
    for (const Case& c : cases) {
        RenderSettings settings;
        settings.layers = std::make_shared<const std::vector<LayerOverride>>(c.layers);
        PdfContext context(mupdf::mupdf_engine(), bytes_of(layered_pdf()), settings);
        const RenderResult image = context.render_page(page_image_job(0, 1.0f));
        ASSERT_FALSE(image.error) << c.name << ": " << *image.error;
        const Rgb red_square = c.red_shown ? Rgb{255, 0, 0} : white;
        const Rgb blue_square = c.blue_shown ? Rgb{0, 0, 255} : white;
        // Pixels count down from the top while the PDF counts up from the bottom: on a page 792
        // points high, row 742 is 50 points above the bottom edge, the middle of both squares.
        EXPECT_EQ(pixel(image, 50, 742), red_square) << c.name;
        EXPECT_EQ(pixel(image, 350, 742), blue_square) << c.name;

        // The same context must hide a group's words along with its square, so that text and
        // picture agree.
        auto text = context.extract_text(0, {});
        ASSERT_TRUE(text.has_value()) << c.name;
        const std::string words = text->text_range(0, text->chars.size());
        EXPECT_EQ(words.find("Red") != std::string::npos, c.red_shown) << c.name << ": " << words;
        EXPECT_EQ(words.find("Blue") != std::string::npos, c.blue_shown) << c.name << ": " << words;
    }
}

// A black, a red and a white square, and a tall black I whose stem covers (38, 322).
std::string colored_pdf() {
    return make_pdf(
        {{"0 0 0 rg 10 10 100 100 re f 1 0 0 rg 200 10 100 100 re f "
          "1 1 1 rg 400 10 100 100 re f 0 0 0 rg BT /F1 200 Tf 10 400 Td (I) Tj ET"}});
}

TEST(ReadingColors, RecolourTextAndLineArtAsAsked) {
    const Rgb yellow{255, 255, 0}, black{0, 0, 0}, red{255, 0, 0}, white{255, 255, 255};
    // One set of reading colours with the colour expected at each sampled point. The tag goes into
    // the job, so a case can also change the outcome by request and not only through the settings.
    struct Case {
        const char* name;
        std::optional<ReadingColors> colors;
        std::uint64_t tag;
        Rgb paper, black_square, red_square, white_square, text;
    };
    // Two dereferences because the parsed colours sit inside two wrappers. Neither is checked, so
    // the name has to be a valid preset.
    const ReadingColors preset = **parse_reading_colors("yellow-on-black");
    ReadingColors only_black = preset;
    // Black changes to the text colour, but red stays red. White still turns into the background,
    // as the black paper and white square in the table show.
    only_black.only_black = true;
    ReadingColors text_only = preset;
    // Only the text and the paper change; the squares keep their own colours. The black square
    // then matches the black paper.
    text_only.line_art = false;
    // Not a grey: the paper is filled colour by colour, not byte by byte.
    const Rgb navy{20, 40, 90};
    // The three components differ, so a swapped channel would show up in the paper and in the
    // white square.
    ReadingColors navy_paper = preset;
    navy_paper.background = {20, 40, 90};
    // In the last case the preset is set, yet the tag bit in the job brings back the document's
    // colours, the same row of results as "off".
    const std::vector<Case> cases = {
        {"off", std::nullopt, 0, white, black, red, white, black},
        {"preset", preset, 0, black, yellow, yellow, black, yellow},
        {"only black", only_black, 0, black, yellow, red, black, yellow},
        {"text only", text_only, 0, black, black, red, white, yellow},
        {"navy paper", navy_paper, 0, navy, yellow, yellow, navy, yellow},
        {"own colours asked by the job", preset, own_colours_tag_bit, white, black, red, white,
         black},
    };
    for (const Case& c : cases) {
        RenderSettings settings;
        settings.reading_colors = c.colors;
        PdfContext context(mupdf::mupdf_engine(), bytes_of(colored_pdf()), settings);
        const RenderResult image = context.render_page(page_image_job(0, 1.0f, c.tag));
        ASSERT_FALSE(image.error) << c.name << ": " << *image.error;
        // Nothing is drawn at this point, so it shows the bare paper. The next three points are
        // the centres of the squares, and the last lies in the stem of the letter.
        EXPECT_EQ(pixel(image, 300, 500), c.paper) << c.name;
        EXPECT_EQ(pixel(image, 60, 732), c.black_square) << c.name;
        EXPECT_EQ(pixel(image, 250, 732), c.red_square) << c.name;
        EXPECT_EQ(pixel(image, 450, 732), c.white_square) << c.name;
        EXPECT_EQ(pixel(image, 38, 322), c.text) << c.name;
    }
}

}  // namespace
}  // namespace folionix::render
