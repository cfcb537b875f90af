// "Enhance camera image" on a made photograph of a sheet: the proposed corners, the one step
// that puts the straightened sheet in place of the page, and what outside tools read of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "codec/encode.hpp"
#include "engine/camera/enhance.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "geom/homography.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using folionix::testing::command_output;

constexpr std::uint32_t kWidth = 1000, kHeight = 800;
constexpr double kDpi = 100;
const camera::Corners kSheet{{{182, 118}, {812, 158}, {786, 702}, {148, 664}}};  // pixels

// The sheet's own grey at a point of it (0..1 across and down): paper lit unevenly, with rows
// of dark marks.
double sheet_grey(double sx, double sy) {
    const double line = std::fmod(sy * 20, 1.0);
    if (sx > 0.1 && sx < 0.85 && sy > 0.1 && sy < 0.9 && line < 0.25 && std::fmod(sx * 37, 1.0) < 0.7)
        return 60;
    return 235 - 30 * sx * sy;
}

std::vector<std::uint8_t> photo_png() {
    std::vector<std::uint8_t> rgba(std::size_t{kWidth} * kHeight * 4);
    const auto to_sheet = geom::perspective_transform(kSheet, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const geom::Point s = to_sheet->transform_point({x + 0.5, y + 0.5});
            double v = 40 + 50.0 * (x + y) / (kWidth + kHeight);  // the table, darker to one side
            if (s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1) v = sheet_grey(s.x, s.y);
            std::uint8_t* p = &rgba[(std::size_t{y} * kWidth + x) * 4];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v);
            p[3] = 255;
        }
    return *codec::write_png(kWidth, kHeight, rgba);
}

fs::path write_camera_file(const cos::SharedBuffer& bytes, std::string_view name) {
    const fs::path path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    return path;
}

// A pixel corner of the photograph in the page's user space (100 dpi, y up).
geom::Point page_point(geom::Point pixel) {
    return {pixel.x * 72 / kDpi, (kHeight - pixel.y) * 72 / kDpi};
}

TEST(CameraEnhance, StraightensThePhotographedSheetIntoThePageInOneStep) {
    const std::vector<ImageInput> images = {{"photo.png", share_bytes(photo_png())}};
    auto pdf = pdf_from_images(images, kDpi, Clock{});
    ASSERT_TRUE(pdf);
    Engine engine;
    auto id = engine.open_bytes("photo.pdf", std::nullopt, *pdf);
    ASSERT_TRUE(id);

    const auto proposed = detect_camera_page_corners(engine, *id, 0, render::mupdf::mupdf_engine());
    ASSERT_TRUE(proposed);
    const double side = 0.01 * 630 * 72 / kDpi;  // 1 % of the sheet's side, in points
    for (std::size_t i = 0; i < 4; ++i) {
        // The detector's order runs clockwise on screen from the top-left corner.
        const geom::Point want = page_point(kSheet[i]);
        EXPECT_NEAR((*proposed)[i].x, want.x, side) << i;
        EXPECT_NEAR((*proposed)[i].y, want.y, side) << i;
    }
    EXPECT_FALSE(detect_camera_page_corners(engine, *id, 1, render::mupdf::mupdf_engine()));

    camera::Corners exact{};
    for (std::size_t i = 0; i < 4; ++i) exact[i] = page_point(kSheet[i]);
    auto enhanced = camera::enhance_camera_image(engine, *id, 0, exact, 0, 0,
                                                 render::mupdf::mupdf_engine());
    ASSERT_TRUE(enhanced) << enhanced.error().to_string();
    EXPECT_EQ(engine.find(*id)->undo.size(), 1u);
    EXPECT_EQ(engine.find(*id)->undo.back().label, "Enhance camera image");
    EXPECT_EQ(engine.find(*id)->page_count(), 1u);

    auto saved = engine.write_document(*id);
    ASSERT_TRUE(saved);
    const fs::path out = write_camera_file(*saved, "camera-enhanced.pdf");
    EXPECT_EQ(command_output("qpdf --check " + out.string() + " >/dev/null 2>&1; echo $?"), "0\n");
    const auto json = nlohmann::json::parse(command_output("qpdf --json=2 " + out.string()));
    // The page shows one picture: as wide as the sheet's longer top or bottom side, as high as
    // its longer left or right side, in rendered pixels.
    ASSERT_EQ(json["pages"].size(), 1u);
    const auto& pictures = json["pages"][0]["images"];
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]["width"], 639);
    EXPECT_EQ(pictures[0]["height"], 547);
    const std::string listed = command_output("pdfimages -list " + out.string() + " | tail -1");
    EXPECT_NE(listed.find(" 100   100 "), std::string::npos) << listed;

    // The new page shows the sheet itself, flat.
    const fs::path drawn = folionix::testing::unique_temp_path("camera-drawn.pgm");
    command_output("mutool draw -q -r 100 -c gray -o " + drawn.string() + " " + out.string() + " 1");
    std::ifstream in(drawn, std::ios::binary);
    std::string magic;
    std::uint32_t w = 0, h = 0, most = 0;
    in >> magic >> w >> h >> most;
    in.get();
    std::vector<unsigned char> grey(std::size_t{w} * h);
    in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    ASSERT_EQ(magic, "P5");
    ASSERT_NEAR(w, 639, 1);
    double difference = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            difference += std::fabs(grey[std::size_t{y} * w + x] - sheet_grey((x + 0.5) / w, (y + 0.5) / h));
    EXPECT_LT(difference / grey.size(), 12.0);

    ASSERT_TRUE(engine.undo(*id));
    auto undone = engine.find(*id)->current_bytes();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(std::ranges::equal((*undone)->bytes(), (*pdf)->bytes()));
    fs::remove(out);
    fs::remove(drawn);
}

TEST(CameraEnhance, RefusesWhatItCannotStraightenAndLeavesThePage) {
    const std::vector<ImageInput> images = {{"photo.png", share_bytes(photo_png())}};
    auto pdf = pdf_from_images(images, kDpi, Clock{});
    ASSERT_TRUE(pdf);
    Engine engine;
    auto id = engine.open_bytes("photo.pdf", std::nullopt, *pdf);
    ASSERT_TRUE(id);
    const camera::Corners line{{{10, 10}, {20, 20}, {30, 30}, {40, 40}}};
    struct Case {
        std::uint64_t page;
        std::string message;
    };
    for (const Case& c : {Case{0, "the four corners must enclose an area (a convex quadrilateral)"},
                          Case{1, "there is no page 2"}}) {
        auto refused = camera::enhance_camera_image(engine, *id, c.page, line, 1, 50,
                                                    render::mupdf::mupdf_engine());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().to_string(), c.message);
    }
    EXPECT_TRUE(engine.find(*id)->undo.empty());
    EXPECT_EQ(camera::enhance_camera_image(engine, 99, 0, line, 1, 50, render::mupdf::mupdf_engine())
                  .error()
                  .to_string(),
              Error::no_such_document().to_string());
}

}  // namespace
}  // namespace folionix::engine
