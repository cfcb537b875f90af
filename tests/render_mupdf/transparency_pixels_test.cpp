// Pages are drawn straight into the RGBA page image, which MuPDF treats as RGB with alpha over
// an opaque background. Transparency must composite there exactly as on mutool's plain RGB
// image and leave every pixel opaque: the window and image exports take alpha as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "corpus.hpp"
#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "support/temp_path.hpp"

namespace folionix::render {
namespace {

using testing::bytes_of;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;

// Wraps content as the body of a form XObject. /Length counts the content alone; the line break
// written before endstream stands outside that count.
std::string form_xobject(const std::string& dict, const std::string& content) {
    return fmt::format("<< /Type /XObject /Subtype /Form {} /Length {} >>\nstream\n{}\nendstream",
                       dict, content.size(), content);
}

// What may composite with alpha, one kind per page, so that each must make its own way to an
// opaque image: on one page together, any one of them would cover for the others.
struct TranslucentPage {
    // Labels failures only; nothing of it is drawn.
    const char* name;
    std::string content;
};

// The order here is the page order: translucent_pdf() adds one page per entry, and the test uses
// one index for both name and page. The vector is static, so the returned reference stays valid
// for the whole run.
const std::vector<TranslucentPage>& translucent_pages() {
    static const std::vector<TranslucentPage> pages = {
        {"constant alpha fill", "q /Half gs 1 0 0 rg 50 600 100 100 re f Q"},
        {"constant alpha stroke", "q /Half gs 0 0 1 RG 12 w 50 500 m 400 650 l S Q"},
        {"constant alpha text", "q /Half gs BT /F1 40 Tf 60 500 Td (See through) Tj ET Q"},
        {"multiply blend",
         "q 0 0 1 rg 200 600 100 100 re f /Mul gs 1 1 0 rg 250 620 100 100 re f Q"},
        {"isolated knockout group", "q 1 0 0 1 50 300 cm /KO Do Q"},
        {"luminosity soft mask", "q /Mask gs 0 0.5 1 rg 250 300 300 100 re f Q"},
        {"translucent picture over text",
         "BT /F1 30 Tf 60 120 Td (Under a picture) Tj ET q /Half gs 300 0 0 120 50 80 cm /Im Do "
         "Q"},
        {"opaque picture, turned", "q 200 80 -80 200 300 300 cm /Im Do Q"},
    };
    return pages;
}

// Builds one page per entry plus the shared objects they draw with. In the knockout form the two
// squares overlap from (50, 50) to (150, 150), where the second must replace the first instead of
// mixing with it. The soft mask changes from 0.3 to 0.8 grey at x = 306, inside the masked
// rectangle, which runs from 250 to 550, so one fill shows both strengths.
std::string translucent_pdf() {
    const std::size_t first = first_extra_object(translucent_pages().size());
    // Numbers are settled before the objects are written, because the soft mask names its form by
    // number and that form comes later in the list.
    const std::size_t half = first, multiply = first + 1, knockout = first + 2,
                      masked = first + 3, mask_form = first + 4, picture = first + 5;
    FixtureExtras extras;
    // The entries must stand in the order of the numbers above: the third is knockout, the sixth
    // picture. Inserting one in the middle would make the references point at the wrong objects.
    // The picture's /Length of 28 is 24 hex digits, three spaces and the closing >, and the digits
    // decode to four RGB pixels.
    extras.objects = {
        "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>",
        "<< /Type /ExtGState /BM /Multiply >>",
        form_xobject(fmt::format("/BBox [0 0 200 200] /Group << /S /Transparency /I true /K true "
                                 ">> /Resources << /ExtGState << /Half {} 0 R >> >>",
                                 half),
                     "/Half gs 0 0.6 0 rg 0 0 150 150 re f 1 0 1 rg 50 50 150 150 re f"),
        fmt::format("<< /Type /ExtGState /SMask << /S /Luminosity /G {} 0 R >> >>", mask_form),
        form_xobject("/BBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceRGB >>",
                     "0.3 g 0 0 306 792 re f 0.8 g 306 0 306 792 re f"),
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode /Length 28 >>\nstream\n"
        "FF0000 00FF00 0000FF FFFF00>\nendstream",
    };
    // These are the names the page contents use. The knockout form lists /Half again in its own
    // resources, since its content looks names up there.
    extras.resources = fmt::format(
        "/ExtGState << /Half {} 0 R /Mul {} 0 R /Mask {} 0 R >> /XObject << /KO {} 0 R /Im {} 0 "
        "R >>",
        half, multiply, masked, knockout, picture);
    std::vector<testing::FixturePage> pages;
    for (const TranslucentPage& page : translucent_pages()) pages.emplace_back(page.content);
    return make_pdf(pages, extras);
}

// The number of pixels whose colour differs from mutool's plain RGB drawing, and the first.
std::size_t differences(const RenderResult& r, const unsigned char* rgb, std::string& first) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < r.pixels.size(); ++i) {
        // Read byte by byte, a pixel gives red, green, blue and then alpha. Alpha is left out here
        // because the plain RGB image has none.
        const auto* ours = reinterpret_cast<const unsigned char*>(&r.pixels[i]);
        if (ours[0] == rgb[3 * i] && ours[1] == rgb[3 * i + 1] && ours[2] == rgb[3 * i + 2])
            continue;
        // The count is tested before it grows, so the text is written for the first difference and
        // later ones are just counted.
        if (differing++ == 0) {
            // Rows follow one another without gaps: at width 612, pixel 1000 is at (388, 1).
            first = fmt::format("first at ({}, {}): ours {} {} {}, mutool {} {} {}", i % r.width,
                                i / r.width, ours[0], ours[1], ours[2], rgb[3 * i],
                                rgb[3 * i + 1], rgb[3 * i + 2]);
        }
    }
    return differing;
}

TEST(TransparencyPixels, CompositeLikeMutoolAndStayOpaque) {
    const std::string pdf = translucent_pdf();
    const std::string path =
        folionix::testing::unique_temp_path("translucent-fixture").string() + ".pdf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before mutool reads it.
    std::ofstream(path, std::ios::binary) << pdf;
    PdfContext context(mupdf::mupdf_engine(), bytes_of(pdf), {});
    for (std::size_t index = 0; index < translucent_pages().size(); ++index) {
        const char* name = translucent_pages()[index].name;
        const RenderResult r = context.render_page(page_image_job(index, 1));
        ASSERT_FALSE(r.error) << name << ": " << *r.error;
        ASSERT_EQ(r.pixels.size(), std::size_t{r.width} * r.height) << name;
        // Alpha is the fourth byte in memory and so the top byte of the number on a little-endian
        // machine.
        const auto translucent = std::count_if(r.pixels.begin(), r.pixels.end(),
                                               [](std::uint32_t p) { return (p >> 24) != 0xff; });
        EXPECT_EQ(translucent, 0) << name;

        // mutool counts pages from 1, hence index + 1. The 72 dpi goes with the scale of 1 given
        // to page_image_job(), as the size checks below require.
        const std::string ppm = testing::command_output(
            fmt::format("mutool draw -q -r 72 -c rgb -F ppm -o - {} {} 2>/dev/null",
                        testing::shell_quote(path), index + 1));
        int w = 0, h = 0;
        const unsigned char* rgb = nullptr;
        if (!testing::read_ppm(ppm, w, h, rgb)) continue;  // no mutool here: opacity alone
        // Both sizes must match before differences() runs, because it reads three bytes of rgb for
        // every pixel of ours.
        ASSERT_EQ(r.width, static_cast<std::uint32_t>(w)) << name;
        ASSERT_EQ(r.height, static_cast<std::uint32_t>(h)) << name;
        std::string first;
        EXPECT_EQ(differences(r, rgb, first), 0u) << name << "; " << first;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace folionix::render
