// What bounds a page job: its memory, and the pages the interpreter can find.
#include <gtest/gtest.h>

#include "corpus.hpp"
#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace std::string_literals;
using testing::bytes_of;
using testing::corpus_dir;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;
using testing::read_bytes;

// A page drawing one 2000 × 2000 grey image (4 MB once decoded), stored run-length encoded.
std::string large_image_pdf() {
    std::string data;
    for (int run = 0; run < 2000 * 2000 / 128; ++run)
        data += "\x81\x00"s;
    data += "\x80";
    FixtureExtras extras;
    extras.objects = {fmt::format(
        "<< /Type /XObject /Subtype /Image /Width 2000 /Height 2000 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /RunLengthDecode /Length {} >>\nstream\n{}\nendstream",
        data.size(), data)};
    extras.resources = fmt::format("/XObject << /Im {} 0 R >>", first_extra_object(1));
    testing::FixturePage page("q 2000 0 0 2000 0 0 cm /Im Do Q");
    page.media = "[0 0 2000 2000]";
    return make_pdf({page}, extras);
}

TEST(PageBounds, AJobPastItsMemoryLimitIsGivenUpWithTheReason) {
    auto engine = mupdf::mupdf_engine();
    auto document = engine->parse(bytes_of(large_image_pdf()), "");
    ASSERT_TRUE(document);
    InterpreterSettings settings = interpreter_settings(nullptr, false);
    settings.memory_limit = 1 << 20;
    const PageOutput over =
        engine->run_page_job(*document, settings, false, std::nullopt, page_image_job(0, 1.0f));
    ASSERT_TRUE(over.error);
    EXPECT_EQ(*over.error,
              "page 1 needs more than 1 MiB of memory and was given up; the page may be damaged "
              "or extremely complex");
    EXPECT_FALSE(over.crashed);

    // Within the usual limit the same page draws, on the same document.
    settings.memory_limit = page_memory_limit;
    const PageOutput drawn =
        engine->run_page_job(*document, settings, false, std::nullopt, page_image_job(0, 1.0f));
    EXPECT_FALSE(drawn.error) << *drawn.error;
    EXPECT_EQ(drawn.width, 2000u);
}

// Trees whose /Count entries are missing or wrong hold pages that the interpreter would not
// count: each page the page list shows can be drawn, and a page past them has the page view's
// words.
TEST(PageBounds, PagesOfTreesWithoutUsableCountsAreFound) {
    FOLIONIX_REQUIRE_CORPUS();
    auto engine = mupdf::mupdf_engine();
    // The files with the pages our page list shows in them.
    const std::pair<const char*, std::size_t> files[] = {{"damaged/no-page-count.pdf", 1},
                                                         {"damaged/pages-is-page.pdf", 1},
                                                         {"pages/page-tree-empty-node.pdf", 2},
                                                         {"filters/runlength-images.pdf", 1}};
    const InterpreterSettings settings = interpreter_settings(nullptr, false);
    for (const auto& [file, pages] : files) {
        SCOPED_TRACE(file);
        auto document = engine->parse(read_bytes(corpus_dir + file), "");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->page_count(), pages);
        for (std::size_t page = 0; page < pages; ++page) {
            const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt,
                                                        page_image_job(page, 0.25f));
            // One of them holds an image too wide to draw: a failure of its own, not a miss.
            if (out.error) {
                EXPECT_NE(*out.error, "the page could not be read");
            }
        }
        const PageOutput past = engine->run_page_job(*document, settings, false, std::nullopt,
                                                     page_image_job(pages, 0.25f));
        ASSERT_TRUE(past.error);
        EXPECT_EQ(*past.error, "the page could not be read");
    }
}

}  // namespace
}  // namespace folionix::render
