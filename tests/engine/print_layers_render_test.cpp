// Layers print by their print states: a layer shown on screen and off in print is left off the
// print-ready PDF that is spooled or saved (pages drawn or pictures of them), and one hidden on
// screen and on in print is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/document/optional_content_state.hpp"
#include "engine/output/print_layers.hpp"
#include "engine/output/print_ready.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

const std::filesystem::path kFixture = "tests/data/print/print-layers.pdf";

// What an outside reader says of a file: `command` with {} standing for the file.
std::string read_by(const std::string& command, const cos::Bytes& bytes) {
    const auto path = testing::unique_temp_path("print-layers.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::string line = command;
    line.replace(line.find("{}"), 2, "'" + path.string() + "'");
    std::string out = testing::command_output(line + " 2>/dev/null");
    std::filesystem::remove(path);
    return out;
}

// Dark pixels of a 72 dpi grey rendering (pdftoppm) in the rows between two heights on the page.
std::size_t ink_between(const cos::Bytes& bytes, int low, int high) {
    const std::string pgm = read_by("pdftoppm -gray -r 72 -f 1 -l 1 {}", bytes);
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    if (magic != "P5" || pgm.size() < start + static_cast<std::size_t>(width * height)) return 0;
    std::size_t dark = 0;
    for (int row = height - high; row < height - low; ++row)
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(pgm[start + row * width + x]) < 128) ++dark;
    return dark;
}

// Magenta pixels of a 72 dpi colour rendering (a P6 picture from `command`) in the rows between
// two heights on the page.
std::size_t magenta_between(const std::string& command, const cos::Bytes& bytes, int low,
                            int high) {
    const std::string ppm = read_by(command, bytes);
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    if (magic != "P6" || ppm.size() < start + static_cast<std::size_t>(width * height * 3))
        return 0;
    std::size_t count = 0;
    for (int row = std::max(0, height - high); row < height - low; ++row)
        for (int x = 0; x < width; ++x) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(&ppm[start + (row * width + x) * 3]);
            if (p[0] > 200 && p[1] < 80 && p[2] > 200) ++count;
        }
    return count;
}

class PrintLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(kFixture, std::ios::binary);
        cos::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto opened = engine.open_bytes("print-layers.pdf", std::nullopt,
                                        cos::make_buffer(std::move(bytes)));
        ASSERT_TRUE(opened) << opened.error().to_string();
        id = *opened;
    }
    // The document as the session holds it (the snapshot keeps it alive).
    const cos::Document& document() {
        snapshot = engine.find(id)->snapshot();
        return *snapshot.document;
    }

    Engine engine;
    std::uint64_t id = 0;
    DocumentSnapshot snapshot;
};

TEST(OcgRefsInState, GroupsOfTheStateInListOrder) {
    const OcgState groups[] = {{5, 0, 1}, {6, 2, 0}, {9, 1, 1}};
    EXPECT_EQ(ocg_refs_in_state(groups, 1),
              (std::vector<cos::Object>{cos::Object(cos::ObjectId{5, 0}),
                                        cos::Object(cos::ObjectId{9, 1})}));
    EXPECT_TRUE(ocg_refs_in_state(groups, 7).empty());
}

TEST_F(PrintLayers, PrintStatesWinOverWhatTheScreenShows) {
    const std::vector<OcgState> printed{{5, 0, kLayerNotPrinted}, {6, 0, kLayerPrinted}};
    const auto states = [](const std::vector<OcgState>& list) {
        std::vector<std::uint8_t> out;
        for (const OcgState& s : list) out.push_back(s.state);
        return out;
    };
    EXPECT_EQ(states(print_layer_states(document(), {})), states(printed));
    // Turning the layers the other way on screen changes nothing: each says how it prints.
    const render::LayerOverride flipped[] = {{5, 0, false}, {6, 0, true}};
    EXPECT_EQ(states(print_layer_states(document(), flipped)), states(printed));
}

TEST_F(PrintLayers, APrintReadySheetLeavesOffWhatDoesNotPrint) {
    print::Layout layout;
    layout.pages = {0};
    auto ready = print_ready_pdf(engine, id, layout, render::mupdf::mupdf_engine());
    ASSERT_TRUE(ready) << ready.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*ready));
    // Poppler and MuPDF both read the sheets' own layer configuration.
    for (const char* reader : {"pdftotext {} -", "mutool draw -F txt -o - {}"}) {
        const std::string text = read_by(reader, *ready);
        EXPECT_NE(text.find("Always"), std::string::npos) << reader << text;
        EXPECT_NE(text.find("PaperOnly"), std::string::npos) << reader << text;
        EXPECT_EQ(text.find("ScreenOnly"), std::string::npos) << reader << text;
        EXPECT_EQ(text.find("FormOnScreen"), std::string::npos) << reader << text;
    }
}

// A comment drawn into the sheets keeps its layer: the one in the layer off in print is on no
// sheet, the one in the layer on in print is, whichever reader draws the sheets.
TEST_F(PrintLayers, CommentsInLayersPrintByTheLayersPrintState) {
    print::Layout layout;
    layout.pages = {0};
    layout.annotations = print::AnnotationChoice::DocumentAndMarkups;
    layout.mode = print::SizeMode{print::Fit::ActualSize, 100};
    auto ready = print_ready_pdf(engine, id, layout, render::mupdf::mupdf_engine());
    ASSERT_TRUE(ready) << ready.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*ready));
    for (const char* reader : {"pdftoppm -r 72 -f 1 -l 1 {}", "mutool draw -r 72 -c rgb -F pnm -o - {} 1"}) {
        EXPECT_EQ(magenta_between(reader, *ready, 395, 445), 0u) << reader << ": screen-only comment";
        EXPECT_GT(magenta_between(reader, *ready, 295, 345), 5000u) << reader << ": paper-only comment";
    }
}

TEST_F(PrintLayers, PicturesOfPagesAreDrawnAsTheyPrint) {
    print::Layout layout;
    layout.pages = {0};
    layout.mode = print::SizeMode{print::Fit::ActualSize, 100};
    layout.as_image = print::ImagePrintOptions{72, false};
    auto ready = print_ready_pdf(engine, id, layout, render::mupdf::mupdf_engine());
    ASSERT_TRUE(ready) << ready.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*ready));
    EXPECT_GT(ink_between(*ready, 700, 720), 50u) << "Always";
    EXPECT_GT(ink_between(*ready, 600, 620), 50u) << "PaperOnly";
    EXPECT_EQ(ink_between(*ready, 650, 670), 0u) << "ScreenOnly";
    EXPECT_EQ(ink_between(*ready, 510, 530), 0u) << "FormOnScreen";
}

}  // namespace
}  // namespace folionix::engine
