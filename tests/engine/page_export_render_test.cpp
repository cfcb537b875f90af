// Page pictures and page text for export: the files decode back to the drawn pixels, the
// premultiplied conversions, the resolution held and recorded, and the text's page order.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <cstdio>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/page_export.hpp"
#include "engine/picture_encoders.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "render_mupdf/pdf_builder.hpp"

namespace folionix::engine {
namespace {

using Pixels = std::vector<std::uint8_t>;

// A decoded picture: its size and samples (channels per pixel as stored) and its resolution.
struct Decoded {
    std::uint32_t width = 0, height = 0, channels = 0;
    Pixels samples;
    double dpi = 0;
};

Decoded decode_png(const Pixels& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, 4, Pixels(PNG_IMAGE_SIZE(image)), 0};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.samples.data(), 0, nullptr));
    return out;
}

Decoded decode_jpeg(const Pixels& file) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    Decoded out{info.output_width, info.output_height, 3, {}, 0};
    out.samples.resize(std::size_t{out.width} * out.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.samples.data() + std::size_t{info.output_scanline} * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    EXPECT_EQ(info.density_unit, 1) << "dots per inch";
    EXPECT_EQ(info.X_density, info.Y_density);
    out.dpi = info.X_density;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

Decoded decode_tiff(const Pixels& file) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("engine-export-" + std::to_string(::getpid()) + ".tif");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    Decoded out;
    if (!tiff) {
        ADD_FAILURE() << "TIFF does not open";
        return out;
    }
    std::uint16_t compression = 0, unit = 0, samples = 0;
    float x_dpi = 0, y_dpi = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x_dpi);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y_dpi);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(unit, RESUNIT_INCH);
    EXPECT_EQ(x_dpi, y_dpi);
    out.channels = 3;
    out.dpi = x_dpi;
    out.samples.resize(std::size_t{out.width} * out.height * 3);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        TIFFReadScanline(tiff, out.samples.data() + std::size_t{y} * out.width * 3, y, 0);
    }
    TIFFClose(tiff);
    std::filesystem::remove(path);
    return out;
}

// Premultiplied input: half-transparent red, fully transparent, opaque blue, opaque grey.
const Pixels kPremultiplied = {128, 0, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255, 90, 90, 90, 255};

TEST(PictureEncoders, PremultipliedPixelsAsEachFormatStoresThem) {
    const Decoded png = decode_png(encode_png(2, 2, kPremultiplied).value());
    EXPECT_EQ(png.samples, (Pixels{255, 0, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255, 90, 90, 90, 255}));

    // Composited on white: (128, 0, 0) over a gap of 127 gives (255, 127, 127).
    const Pixels on_white = {255, 127, 127, 255, 255, 255, 0, 0, 255, 90, 90, 90};
    EXPECT_EQ(rgb_on_white(kPremultiplied), on_white);
    const Pixels tiff_file = encode_tiff(2, 2, kPremultiplied, 299.997).value();
    EXPECT_EQ(Pixels(tiff_file.begin(), tiff_file.begin() + 4), (Pixels{'I', 'I', 42, 0}));
    const Decoded tiff = decode_tiff(tiff_file);
    EXPECT_EQ(tiff.samples, on_white);
    EXPECT_FLOAT_EQ(tiff.dpi, 300.0f) << "two decimals";

    // JPEG blurs colour across blocks, so each pixel is checked as a plain 16 × 16 picture.
    for (std::size_t p = 0; p < 4; ++p) {
        Pixels plain;
        for (int i = 0; i < 256; ++i) {
            plain.insert(plain.end(), kPremultiplied.begin() + 4 * p,
                         kPremultiplied.begin() + 4 * p + 4);
        }
        const Decoded jpeg = decode_jpeg(encode_jpeg(16, 16, plain, 100, 299.997).value());
        EXPECT_EQ(jpeg.dpi, 300);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(jpeg.samples[c], on_white[3 * p + c], 3) << "pixel " << p;
        }
    }
}

TEST(PictureEncoders, QualityAndResolutionAreHeldToTheirRanges) {
    EXPECT_EQ(encode_jpeg(2, 2, kPremultiplied, 0, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 1, 72).value());
    EXPECT_EQ(encode_jpeg(2, 2, kPremultiplied, 250, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 100, 72).value());
    EXPECT_NE(encode_jpeg(2, 2, kPremultiplied, 1, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 100, 72).value());
    EXPECT_EQ(decode_jpeg(encode_jpeg(2, 2, kPremultiplied, 90, 1e9).value()).dpi, 65535);
    EXPECT_EQ(decode_jpeg(encode_jpeg(2, 2, kPremultiplied, 90, -3).value()).dpi, 0);
}

TEST(PictureEncoders, BuffersThatDoNotMatchTheirSizeAreRefused) {
    const Pixels three(12, 255);
    for (const auto& encode :
         {+[](std::uint32_t w, std::uint32_t h, const Pixels&p) { return encode_png(w, h, p); },
          +[](std::uint32_t w, std::uint32_t h, const Pixels&p) {
              return encode_jpeg(w, h, p, 80, 72);
          },
          +[](std::uint32_t w, std::uint32_t h, const Pixels&p) {
              return encode_tiff(w, h, p, 72);
          }}) {
        EXPECT_FALSE(encode(2, 2, three)) << "too few bytes";
        EXPECT_FALSE(encode(0, 3, three)) << "empty";
        // width × height × 4 wraps to 12 in 64 bits only if the check multiplies first.
        EXPECT_FALSE(encode(0x80000000u, 0x80000000u, three)) << "overflowing size";
        EXPECT_TRUE(encode(3, 1, three));
    }
}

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
    const Pixels rgb = rgb_on_white(rgba);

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
