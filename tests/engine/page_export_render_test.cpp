// Page pictures and page text for export: the files decode back to the drawn pixels, the
// premultiplied conversions, the resolution held and recorded, and the text's page order.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "codec/pixels.hpp"
#include "engine/output/page_export.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "support/command_output.hpp"
#include "support/picture_files.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

using Pixels = std::vector<std::uint8_t>;
using testing::Decoded;
using testing::decode_jpeg;
using testing::decode_png;
using testing::decode_tiff;

TEST(ExportResolution, HeldAndRecordedAsDrawn) {
    EXPECT_EQ(clamp_export_dpi(10), 18);
    EXPECT_EQ(clamp_export_dpi(5000), 1200);
    EXPECT_EQ(clamp_export_dpi(300), 300);
    EXPECT_EQ(clamp_export_dpi(std::nan("")), 18);

    const std::pair<float, float> letter{612, 792};
    // 8192 / 792 points is below the pixel limit: about 744.7 dpi is what gets drawn.
    EXPECT_NEAR(recorded_dpi(letter, 1200.0f / 72, 1200), 8192.0 / 792 * 72, 1e-6);
    EXPECT_NEAR(recorded_dpi(letter, 300.0f / 72, 300), 300, 1e-4);
    EXPECT_NEAR(recorded_dpi(std::pair<float, float>{2, 2}, 1200.0f / 72, 1200), 1200, 1e-4);
    EXPECT_EQ(recorded_dpi(std::nullopt, 1200.0f / 72, 1200), 1200);
    // A page 10,000 points square is limited by its pixel count: √(64,000,000 / 10,000²) × 72.
    EXPECT_NEAR(recorded_dpi(std::pair<float, float>{10000, 10000}, 1, 72), 57.6, 1e-9);
}

class PageExport : public ::testing::Test {
  protected:
    void SetUp() override {
        using render::testing::FixturePage;
        const std::vector<FixturePage> pages = {
            FixturePage("1 0 0 rg 72 600 200 100 re f BT /F1 24 Tf 72 500 Td (First page) Tj ET"),
            FixturePage("0 0.5 1 rg 0 0 300 300 re f BT /F1 18 Tf 72 700 Td (Second page) Tj ET"
                        " BT /F1 18 Tf 72 650 Td (two lines) Tj ET"),
            FixturePage("")};
        source.context = std::make_shared<render::PdfContext>(
            render::mupdf::mupdf_engine(),
            render::testing::bytes_of(render::testing::make_pdf(pages)), render::RenderSettings{});
        source.page_count = 3;
        source.page_sizes.assign(3, {612.0f, 792.0f});
    }

    std::string text_of(std::uint64_t page) {
        auto result = source.context->render_page(render::page_text_job(page));
        return result.text->text_range(0, result.text->chars.size());
    }

    PageRenderSource source;
};

TEST_F(PageExport, PicturesDecodeBackToTheDrawnPixels) {
    const float scale = 36.0f / 72;
    const render::RenderResult drawn =
        source.context->render_page(render::page_image_job(0, scale));
    ASSERT_FALSE(drawn.error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(drawn.pixels.data());
    const Pixels rgba(bytes, bytes + drawn.pixels.size() * 4);
    const Pixels rgb = codec::rgb_on_white(rgba);

    const Decoded png = decode_png(export_page_image(source, 0, 36, ImageFormat::Png, 0).value());
    EXPECT_EQ(png.width, drawn.width);
    EXPECT_EQ(png.height, drawn.height);
    EXPECT_EQ(png.samples, rgba);

    const Decoded tiff =
        decode_tiff(export_page_image(source, 0, 36, ImageFormat::Tiff, 0).value());
    EXPECT_EQ(tiff.samples, rgb);
    EXPECT_FLOAT_EQ(tiff.dpi, 36.0f);

    const Decoded jpeg =
        decode_jpeg(export_page_image(source, 0, 36, ImageFormat::Jpeg, 95).value());
    ASSERT_EQ(jpeg.samples.size(), rgb.size());
    double total = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        total += std::abs(jpeg.samples[i] - rgb[i]);
    EXPECT_LT(total / rgb.size(), 3.0) << "mean error of a lossy picture";
    EXPECT_EQ(jpeg.dpi, 36);

    // Asked below the range, the page is drawn and recorded at 18 dpi.
    const Decoded low = decode_tiff(export_page_image(source, 0, 10, ImageFormat::Tiff, 0).value());
    EXPECT_EQ(low.width, 153u);  // 612 points at a quarter of a pixel each
    EXPECT_FLOAT_EQ(low.dpi, 18.0f);
}

TEST_F(PageExport, PngPagesRecordTheResolutionTheyWereDrawnAt) {
    // pngcheck reads the pHYs chunk as pixels per metre and names the dots per inch; 10 dpi is
    // below the range and is recorded as the 18 it was drawn at.
    const struct {
        double asked;
        std::string expected;
    } cases[] = {{150, "5906x5906 pixels/meter (150 dpi)"}, {10, "709x709 pixels/meter (18 dpi)"}};
    for (const auto& c : cases) {
        const auto png = export_page_image(source, 0, c.asked, ImageFormat::Png, 0).value();
        const folionix::testing::TempFile file(png, "page.png");
        const std::string report =
            folionix::testing::command_output("pngcheck -v '" + file.path() + "' 2>&1");
        EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST_F(PageExport, MissingPagesFailWithTheirNumber) {
    EXPECT_EQ(export_page_image(source, 3, 72, ImageFormat::Png, 0).error(),
              "page 4 does not exist");
    EXPECT_EQ(page_text_for_export(source, 7).error(), "page 8 does not exist");
}

TEST_F(PageExport, TextOfPagesInTheGivenOrderWithPageSeparators) {
    const std::string first = text_of(0), second = text_of(1);
    ASSERT_NE(first.find("First page"), std::string::npos);
    ASSERT_NE(second.find("two lines"), std::string::npos);
    const std::uint64_t order[] = {1, 0, 2};
    EXPECT_EQ(export_text(source, order).value(), second + "\n\f" + first + "\n\f\n");
    EXPECT_EQ(export_text(source, {}).value(), "");

    const std::uint64_t with_missing[] = {0, 5, 1};
    EXPECT_EQ(export_text(source, with_missing).error(), "page 6 does not exist");
}

}  // namespace
}  // namespace folionix::engine
