// Printing pages as pictures: the resolution held and capped, each page keeping its size, the
// pictures flattened on white and turned grey, and the pictures imposed in the selection's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cos/credentials.hpp"
#include "engine/output/print_as_image.hpp"
#include "engine/output/print_ready.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "render/pdf_context.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

using render::testing::FixturePage;

// Builds a PDF of four small pages, prints them as pictures or through a print layout, and
// examines the resulting bytes from outside with pdfimages, pdfinfo, pdftoppm and qpdf, or by
// drawing them again with MuPDF. Each fixture test starts with the document freshly opened and
// reaches it by the shared id. Pages are numbered from 0 in the calls and from 1 in messages and
// tool output. One test needs no document and checks how a layout is rewritten when its pages
// become pictures.
FixturePage sized(std::string content, std::string media) {
    FixturePage page(std::move(content));
    page.media = std::move(media);
    return page;
}

class PrintAsImage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests refer to these pages by position, so their order matters. The last page is twice
        // as wide as the first, which lets picture sizes alone show the order in which pages came
        // out.
        const std::vector<FixturePage> pages = {
            sized("1 0 0 rg 0 0 50 100 re f", "[0 0 100 100]"),  // left half red
            sized("", "[0 0 9000 100]"),  // longer than the drawing layer draws at 72 dpi
            sized("", "[0 0 0.5 0.5]"),
            sized("", "[0 0 200 100]"),
        };
        auto opened =
            engine.open_bytes("pictures.pdf", std::nullopt,
                              render::testing::bytes_of(render::testing::make_pdf(pages)));
        // A fatal failure in SetUp keeps the test body from running, so no test looks up an id
        // that was never given.
        ASSERT_TRUE(opened);
        id = *opened;
    }

    // The resolution goes through as asked, without any limit applied here, so tests can pass
    // values out of range and see what print_as_image makes of them.
    Result<cos::Bytes> pictures(std::vector<std::uint64_t> pages, double dpi, bool grey = false) {
        const OpenDocument& doc = *engine.find(id);
        return print_as_image(doc.snapshot(), doc.render_settings(), pages,
                              print::ImagePrintOptions{dpi, grey}, true,
                              render::mupdf::mupdf_engine());
    }

    // What an outside reader says of a file: `tool` run on it.
    static std::string read_by(const std::string& tool, const cos::Bytes& bytes) {
        // The tools are given a path, so the bytes go to a file with a name of its own, which is
        // removed once the output has been collected.
        const auto path = testing::unique_temp_path("print-as-image.pdf");
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the tool opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // `tool` may carry options, as the path comes last on the command line. Error messages are
        // dropped, so a tool that can't run shows up as missing output.
        std::string out = testing::command_output(tool + " '" + path.string() + "' 2>/dev/null");
        std::filesystem::remove(path);
        return out;
    }

    // The "width height" of each picture `pdfimages -list` finds.
    static std::vector<std::string> picture_sizes(const cos::Bytes& bytes) {
        // The list has one row for each time a picture is drawn, so a picture used on two pages
        // gives two sizes.
        std::istringstream lines(read_by("pdfimages -list", bytes));
        std::vector<std::string> sizes;
        std::string line;
        // The first two lines are the column titles and a rule. The loop body is empty because
        // reading the lines is all it has to do.
        for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
        }
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string page, num, type, width, height;
            fields >> page >> num >> type >> width >> height;
            sizes.push_back(width + " " + height);
        }
        return sizes;
    }

    Engine engine;
    std::uint64_t id = 0;
};

// The long page is scaled to fit 8192 pixels: 8192 / 9000 of 72 dpi is 65.5 dpi, and its height of
// 100 points becomes 91.02 pixels, rounded up to 92.
TEST_F(PrintAsImage, EachPageKeepsItsSizeAtTheResolutionItWasDrawnAt) {
    auto pdf = pictures({0, 1, 2, 3}, 72);
    ASSERT_TRUE(pdf) << pdf.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*pdf));
    // The long page is drawn 8192 pixels wide (about 65.5 dpi), the others at 72 dpi; the
    // tiny page counts as one point square. The drawing rounds pixels up.
    EXPECT_EQ(picture_sizes(*pdf),
              (std::vector<std::string>{"100 100", "8192 92", "1 1", "200 100"}));
    // Each page comes out at its own size, within the pixel it was rounded by.
    std::istringstream info(read_by("pdfinfo -f 1 -l 4", *pdf));
    std::vector<std::pair<double, double>> sizes;
    // pdfinfo prints a line such as "Page 1 size: 100 x 100 pts" for each page asked for. The
    // start of the line rules out "File size:", and the word size rules out the page count and the
    // rotation lines.
    for (std::string line; std::getline(info, line);) {
        double w = 0, h = 0;
        if (line.find(" size: ") != std::string::npos && line.starts_with("Page") &&
            std::sscanf(line.substr(line.find(':') + 1).c_str(), " %lf x %lf", &w, &h) == 2)
            sizes.emplace_back(w, h);
    }
    const std::pair<double, double> expected[] = {{100, 100}, {9000, 100}, {1, 1}, {200, 100}};
    // The count must be right before the loop below indexes the sizes.
    ASSERT_EQ(sizes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The tolerance is just over one pixel of the long page, which at 65.5 dpi is 1.099
        // points. Its 92 pixels come to about 101.07 points against the 100 expected.
        EXPECT_NEAR(sizes[i].first, expected[i].first, 1.1) << "page " << i + 1;
        EXPECT_NEAR(sizes[i].second, expected[i].second, 1.1) << "page " << i + 1;
    }

    // The asked resolution is held to 72..600 dpi.
    const struct {
        double dpi;
        const char* size;
    } held[] = {{50, "100 100"}, {144, "200 200"}, {1200, "834 834"}, {std::nan(""), "100 100"}};
    // At 50 dpi and for a value that is no number, the page is drawn at 72 dpi, 100 pixels for 100
    // points. 1200 is brought down to 600, and 100 * 600 / 72 is 833.3, rounded up to 834.
    for (const auto& c : held) {
        auto drawn = pictures({0}, c.dpi);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(picture_sizes(*drawn), std::vector<std::string>{c.size}) << c.dpi << " dpi";
    }
}

TEST_F(PrintAsImage, PicturesAreOpaqueOnWhiteAndTurnGreyWhenAsked) {
    for (const bool grey : {false, true}) {
        auto pdf = pictures({0}, 72, grey);
        ASSERT_TRUE(pdf);
        const std::string list = read_by("pdfimages -list", *pdf);
        // pdfimages lists a transparency mask as a row of its own with the type smask.
        EXPECT_EQ(list.find("smask"), std::string::npos) << "no transparency left:\n" << list;
        render::PdfContext context(render::mupdf::mupdf_engine(), cos::make_buffer(*pdf),
                                   render::RenderSettings{});
        const render::RenderResult drawn = context.render_page(render::page_image_job(0, 1));
        ASSERT_FALSE(drawn.error);
        const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
            // Pixels are stored row by row, with red in the lowest byte, then green, then blue.
            const std::uint32_t p = drawn.pixels[y * drawn.width + x];
            return std::array<int, 3>{int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff)};
        };
        // Pure red turns into 76 because red weighs about 0.299 in the brightness, and 0.299 * 255
        // is 76.2.
        const std::array<int, 3> red = grey ? std::array{76, 76, 76} : std::array{255, 0, 0};
        for (int c = 0; c < 3; ++c) {
            // The first point lies in the red half and may be off by one from rounding. The second
            // lies where the page draws nothing, so its exact 255 shows the white put behind the
            // drawing.
            EXPECT_NEAR(pixel(20, 50)[c], red[c], 1) << "grey " << grey;
            EXPECT_EQ(pixel(80, 50)[c], 255) << "grey " << grey;
        }
    }
}

TEST_F(PrintAsImage, AGreySavedPdfKeepsVectorPagesAndPopplerDrawsThemGrey) {
    print::Layout layout;
    // as_image stays unset, so the pages go through as drawings and grey has to be reached without
    // making pictures of them.
    layout.pages = {0, 3};
    layout.grayscale = true;
    auto ready = print_ready_pdf(engine, id, layout, render::mupdf::mupdf_engine());
    ASSERT_TRUE(ready) << ready.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*ready));
    EXPECT_TRUE(picture_sizes(*ready).empty()) << "the pages stay drawings";
    // pdftoppm's first page as PPM: every pixel has R = G = B, and the red half is a dark grey.
    const std::string ppm = read_by("pdftoppm -r 36 -f 1 -l 1", *ready);
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    ASSERT_EQ(magic, "P6");
    // A PPM header ends with a single whitespace byte after the maximum. Reading the number stops
    // just before it, so the pixels start one byte further on.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    ASSERT_EQ(ppm.size() - start, static_cast<std::size_t>(width * height * 3));
    std::size_t coloured = 0, dark = 0;
    for (std::size_t i = start; i + 2 < ppm.size(); i += 3) {
        // char may be signed, and then a white sample of 255 would read as -1 and count as dark.
        const auto r = static_cast<unsigned char>(ppm[i]), g = static_cast<unsigned char>(ppm[i + 1]),
                   b = static_cast<unsigned char>(ppm[i + 2]);
        // A difference of one between the channels is put down to rounding and not counted as
        // colour.
        if (std::max({r, g, b}) - std::min({r, g, b}) > 1) ++coloured;
        if (r < 128) ++dark;
    }
    EXPECT_EQ(coloured, 0u);
    // At 36 dpi the page is 50 by 50 pixels and the red half covers about 1250 of the 2500. Asking
    // for more than 625 leaves room for the edge.
    EXPECT_GT(dark, static_cast<std::size_t>(width * height / 4)) << "the red half shows";
}

// Page 0 exists and could be drawn, but no partial result comes back. Index 4 is reported as page
// 5.
TEST_F(PrintAsImage, AMissingPageFailsTheWhole) {
    EXPECT_EQ(pictures({0, 4}, 72).error().to_string(), "page 5 does not exist");
}

// The distinct pages are collected in order of first use, 2 then 0, and the new layout points into
// that list, so 2, 0, 2 becomes 0, 1, 0.
TEST(PicturesLayout, RepeatedPagesShareOnePicture) {
    print::Layout layout;
    layout.pages = {2, 0, 2};
    layout.printed_areas = {print::PrintedArea{{0, 0, 1, 1}, false}, std::nullopt,
                            print::PrintedArea{{0, 0, 5, 5}, true}};
    layout.as_image = print::ImagePrintOptions{300, true};
    layout.annotations = print::AnnotationChoice::DocumentAndMarkups;
    layout.mode = print::MultipleMode{1, 2, 2};
    std::vector<std::uint64_t> distinct;
    const print::Layout pictured = layout_for_pictures(layout, distinct);
    EXPECT_EQ(distinct, (std::vector<std::uint64_t>{2, 0}));
    EXPECT_EQ(pictured.pages, (std::vector<std::uint64_t>{0, 1, 0}));
    // Printed areas are looked up by page number in the document, not by place in the selection.
    // The new list has one for each picture: page 2's area first, then page 0's.
    EXPECT_EQ(pictured.printed_areas, (std::vector<std::optional<print::PrintedArea>>{
                                          layout.printed_areas[2], layout.printed_areas[0]}));
    // The rewritten layout no longer asks for pictures and drops the markups from its annotations,
    // while the arrangement on the sheet is carried over as it was.
    EXPECT_FALSE(pictured.as_image);
    EXPECT_EQ(pictured.annotations, print::AnnotationChoice::Document);
    EXPECT_EQ(pictured.mode, layout.mode);
}

TEST_F(PrintAsImage, ThePrintReadyPdfImposesThePictures) {
    print::Layout layout;
    layout.pages = {3, 0, 3};
    layout.as_image = print::ImagePrintOptions{72, false};
    auto ready = print_ready_pdf(engine, id, layout, render::mupdf::mupdf_engine());
    ASSERT_TRUE(ready) << ready.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*ready));
    const std::string info = read_by("pdfinfo", *ready);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // Page 4 shown twice is one picture drawn twice.
    const std::string list = read_by("pdfimages -list", *ready);
    EXPECT_EQ(picture_sizes(*ready), (std::vector<std::string>{"200 100", "100 100", "200 100"}));
    std::istringstream lines(list);
    std::string line, object_of_first, object_of_last;
    std::vector<std::string> objects;
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i < 2)
            continue;
        // Each row is split into all its columns here, because the object number needed below
        // comes after those that picture_sizes reads.
        std::istringstream fields(line);
        std::string f;
        std::vector<std::string> all;
        while (fields >> f)
            all.push_back(f);
        // The eleventh column is the number of the PDF object that holds the picture. Shorter rows
        // are skipped, and the count checked below would show if one had been.
        if (all.size() > 10)
            objects.push_back(all[10]);
    }
    ASSERT_EQ(objects.size(), 3u) << list;
    // Equal object numbers mean that both uses of the page draw the same stored picture; equal
    // sizes alone wouldn't prove it.
    EXPECT_EQ(objects[0], objects[2]);
    EXPECT_NE(objects[0], objects[1]);

    // The answer has one entry for each page asked about. Page 99 doesn't exist and gets false
    // instead of failing the call, while an unknown document id does fail it.
    const std::vector<std::uint64_t> asked{0, 1, 99};
    auto sideways = sideways_text_pages(engine, id, asked);
    ASSERT_TRUE(sideways);
    EXPECT_EQ(*sideways, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(sideways_text_pages(engine, id + 1, asked));
}

}  // namespace
}  // namespace folionix::engine
