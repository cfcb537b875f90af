// The pictures of chosen pages: found through forms, each once, small ones skipped, refusals
// recorded with the page that showed them.
#include "create/page_images.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../support/command_output.hpp"
#include "../support/corpus.hpp"
#include "cos/document.hpp"

namespace folionix::create {
namespace {

std::string gray_image(std::uint32_t number, int width, int height, const char* extra = "") {
    const std::string data(static_cast<std::size_t>(std::max(width, 0) * height), '\x40');
    return fmt::format(
               "{} 0 obj << /Type /XObject /Subtype /Image /Width {} /Height {} "
               "/BitsPerComponent 8 /ColorSpace /DeviceGray {} /Length {} >> stream\n",
               number, width, height, extra, data.size()) +
           data + "\nendstream endobj\n";
}

std::string form(std::uint32_t number, const std::string& xobjects) {
    return fmt::format(
        "{} 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
        "/Resources << /XObject << {} >> >> /Length 0 >> stream\n\nendstream endobj\n",
        number, xobjects);
}

// Page 1 shows an image, one inside a form inside a form, and a form drawing itself; page 2
// the first image again, a tall thin one, one without width, a JPEG 2000 one and a chain of
// 14 nested forms with an image in each.
cos::Document pages_document() {
    std::string pdf =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /XObject "
        "<< /A 50 0 R /F 60 0 R /S 70 0 R >> >> >> endobj\n"
        "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 5 0 R >> endobj\n"
        "5 0 obj << /XObject << /A 50 0 R /T 54 0 R /Z 55 0 R /J 56 0 R /N 80 0 R >> >> endobj\n";
    pdf += gray_image(50, 60, 60) + gray_image(52, 2, 2) + gray_image(53, 2, 2) +
           gray_image(54, 40, 2000) + gray_image(55, 0, 2);
    pdf +=
        "56 0 obj << /Type /XObject /Subtype /Image /Width 4 /Height 4 /Filter /JPXDecode "
        "/Length 1 >> stream\nx\nendstream endobj\n";
    pdf += form(60, "/G 61 0 R") + form(61, "/I 52 0 R") + form(70, "/Me 70 0 R /I 53 0 R");
    for (std::uint32_t k = 0; k < 14; ++k) {
        const std::string next = k + 1 < 14 ? fmt::format("/N {} 0 R ", 81 + k) : "";
        pdf += form(80 + k, next + fmt::format("/I {} 0 R", 100 + k)) + gray_image(100 + k, 1, 1);
    }
    pdf += "trailer << /Root 1 0 R /Size 114 >>\n%%EOF\n";
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document);
    return std::move(*document);
}

std::vector<std::uint32_t> numbers_of(const PageImageExport& result) {
    std::vector<std::uint32_t> numbers;
    for (const PageImage& image : result.exported)
        numbers.push_back(image.id.number);
    return numbers;
}

TEST(PageImages, EachPictureOnceThroughFormsToTwelveLevels) {
    const cos::Document document = pages_document();
    const PageImageExport result = export_page_images(document, {0, 1, 7}, 1);
    std::vector<std::uint32_t> expected = {50, 52, 53, 54};
    // Depth first: each form's inner form comes before its own image.
    for (std::uint32_t k = 12; k-- > 0;)
        expected.push_back(100 + k);
    EXPECT_EQ(numbers_of(result), expected);
    ASSERT_GE(result.exported.size(), 4u);
    EXPECT_EQ(result.exported[0].page_index, 0u);
    EXPECT_EQ(result.exported[3].page_index, 1u);
    EXPECT_EQ(result.exported[3].width, 40u);
    EXPECT_EQ(result.exported[3].height, 2000u);
    EXPECT_EQ(result.exported[3].extension, "png");
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(result.failed[0].id.number, 56u);
    EXPECT_EQ(result.failed[0].page_index, 1u);
    EXPECT_EQ(result.failed[0].message, "JPEG 2000 images can't be exported yet");

    // Pages in the caller's order: the shared image counts for the first page given. The thin
    // image passes a minimum side of 40, not one of 50, and is then skipped without a record.
    const PageImageExport wide = export_page_images(document, {1, 0}, 50);
    EXPECT_EQ(numbers_of(wide), std::vector<std::uint32_t>{50});
    ASSERT_FALSE(wide.exported.empty());
    EXPECT_EQ(wide.exported[0].page_index, 1u);
    EXPECT_TRUE(wide.failed.empty());
    EXPECT_EQ(numbers_of(export_page_images(document, {1}, 40)),
              (std::vector<std::uint32_t>{50, 54}));
}

TEST(PageImages, TheCorpusPicturesAreTheOnesPdfimagesLists) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string name = "filters/image-streams-small.pdf";
    auto document =
        cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)),
                            cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    std::vector<std::uint64_t> pages(9);
    for (std::uint64_t i = 0; i < pages.size(); ++i)
        pages[i] = i;
    const PageImageExport result = export_page_images(*document, pages, 1);
    EXPECT_TRUE(result.failed.empty());

    // pdfimages -list: page, num, type, width, height, ..., object number in the 11th column.
    std::istringstream listing(testing::command_output(
        fmt::format("pdfimages -list '{}' | tail -n +3", (testing::kCorpus / name).string())));
    std::vector<std::string> theirs, ours;
    for (std::string line; std::getline(listing, line);) {
        std::istringstream row(line);
        std::vector<std::string> cols;
        for (std::string col; row >> col;)
            cols.push_back(col);
        ASSERT_GE(cols.size(), 11u);
        theirs.push_back(fmt::format("{} {} {}x{} {}", cols[0], cols[10], cols[3], cols[4],
                                     cols[8] == "jpeg" && cols[5] != "cmyk" ? "jpg" : "png"));
    }
    for (const PageImage& image : result.exported)
        ours.push_back(fmt::format("{} {} {}x{} {}", image.page_index + 1, image.id.number,
                                   image.width, image.height, image.extension));
    EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace folionix::create
