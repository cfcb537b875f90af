// Every corpus page through the rendering service, and pixel agreement with mutool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <regex>

#include <fmt/format.h>

#include "corpus.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "render/renderer.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::render {
namespace {

// How long one file's pages may take. The sanitizers' instrumented build draws several times
// slower: a page the product draws in time (a user's page of half a million glyphs) is not cut
// off there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kFileDeadline{100};
#else
constexpr std::chrono::seconds kFileDeadline{25};
#endif

using namespace testing;

// The texts a page job may end with instead of an image.
bool is_known_failure(const std::string& e) {
    static const std::regex known(
        "the document could not be parsed|the page could not be read|"
        "page \\d+ has an empty or invalid page box .*|renderer crashed on page \\d+: .*|"
        // MuPDF's own refusals of damaged pages.
        "cycle in page tree|image is too wide|exception stack overflow!|"
        "page \\d+ was skipped earlier because rendering failed or took too long|"
        "page \\d+ took longer than 20 s and was skipped; .*");
    // regex_match must cover the whole message, so a known phrase inside a longer, unlisted
    // message does not pass.
    return std::regex_match(e, known);
}

// Asks a renderer for a file's pages in one batch, then polls until each page has answered or the
// file's time is up. An error counts as an answer if its text is a known one; a page that never
// answers fails the test.
TEST(CorpusRender, EveryPageRendersOrEndsWithAKnownMessage) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto started = std::chrono::steady_clock::now();
    std::size_t images = 0;
    std::size_t failures = 0;
    for (const CorpusFile& f : corpus_files()) {
        // The 468-page file repeats the 117-page one; every 13th page of it is enough.
        const std::size_t step = f.pages > 200 ? 13 : 1;
        RenderSettings settings;
        if (f.password) settings.password = std::make_shared<const std::string>(*f.password);
        Renderer renderer(mupdf::mupdf_engine(), read_bytes(corpus_dir + f.path), 3, settings,
                          false);
        std::vector<PageJob> jobs;
        // A file whose page count is 0 still gets a job for page 0, so unreadable documents are
        // tried too. With step 13, a file of 468 pages gives 36 jobs, for pages 0 to 455.
        for (std::size_t p = 0; p < std::max<std::size_t>(f.pages, 1); p += step) {
            jobs.push_back(page_image_job(p, 1));
        }
        // Taken before the vector is moved into sync_requests, after which its size can't be
        // relied on.
        const std::size_t wanted = jobs.size();
        renderer.sync_requests(std::move(jobs));
        std::size_t got = 0;
        // One deadline covers all the pages of the file together, not each page.
        const auto deadline = std::chrono::steady_clock::now() + kFileDeadline;
        while (got < wanted && std::chrono::steady_clock::now() < deadline) {
            std::optional<RenderResult> r = renderer.request();
            // An empty result means only that nothing is ready yet, so the loop sleeps briefly and
            // asks again.
            if (!r) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            ++got;
            if (r->error) {
                ++failures;
                EXPECT_TRUE(is_known_failure(*r->error)) << f.path << ": " << *r->error;
            } else {
                ++images;
                EXPECT_GT(r->width, 0u);
                EXPECT_EQ(r->pixels.size(), std::size_t{r->width} * r->height) << f.path;
            }
        }
        EXPECT_EQ(got, wanted) << f.path << " did not finish";
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("corpus: %zu images, %zu failed pages, %.1f s\n", images, failures, seconds);
    // Known failures pass one by one above, so this floor is what notices when too many pages end
    // with a message instead of an image.
    EXPECT_GT(images, 1000u);
}

// Draws each sample page with mutool and with PdfContext at the same size, then compares them
// pixel by pixel. Small differences in colour, and a small share of differing pixels, are
// tolerated.
TEST(CorpusRender, PixelsAgreeWithMutool) {
    FOLIONIX_REQUIRE_CORPUS();
    // Pages with fonts of every kind, annotations, rotation, images and a real document.
    // (A page without MediaBox is left out on purpose: it is measured as A4 here, as Letter by
    // mutool.)
    const std::vector<std::pair<std::string, std::size_t>> pages{
        {"fonts/type3-in-type3.pdf", 0},      {"fonts/truetype-text.pdf", 0},
        {"fonts/cid-type0-vertical.pdf", 0},  {"fonts/type1c-crazyones.pdf", 0},
        {"annots/uri-actions.pdf", 0},        {"annots/example-mixed.pdf", 0},
        {"annots/link-appearances.pdf", 0},   {"pages/inherited-rotate.pdf", 0},
        {"filters/dct-jpeg.pdf", 0},         {"big/geotopo-117-pages.pdf", 0},
        {"big/geotopo-117-pages.pdf", 40},    {"big/geotopo-117-pages.pdf", 90},
        {"forms/field-types.pdf", 0},         {"tagged/geobase-hybrid-tagged.pdf", 3}};
    std::vector<std::pair<CorpusFile, std::size_t>> sample;
    for (const CorpusFile& f : corpus_files()) {
        for (const auto& [path, page] : pages) {
            // A file listed with several pages is added once for each. A path that the manifest
            // lacks is dropped without a message, which is why the sample size is checked next.
            if (f.path == path) sample.emplace_back(f, page);
        }
    }
    ASSERT_GE(sample.size(), 6u);
    const std::string out = folionix::testing::unique_temp_path("mutool-page").string() + ".ppm";
    std::size_t compared = 0;
    for (const auto& [f, page] : sample) {
        // All pages share one output path. Without the removal, a failed mutool run would leave
        // the image of the page before, and that would be compared with this page.
        std::remove(out.c_str());
        const std::string pw = f.password ? " -p " + shell_quote(*f.password) : "";
        // 72 dots per inch is one pixel per PDF point, to match scale 1 in page_image_job. mutool
        // counts pages from 1, so page 40 here is passed as 41.
        command_output("mutool draw -q -r 72 -c rgb" + pw + " -o " + shell_quote(out) + " " +
                       shell_quote(corpus_dir + f.path) + " " + std::to_string(page + 1) +
                       " 2>/dev/null");
        std::ifstream in(out, std::ios::binary);
        const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        const unsigned char* rgb = nullptr;
        // rgb points into ppm, so ppm has to stay alive and unchanged until the comparison below
        // is done.
        if (!read_ppm(ppm, w, h, rgb)) continue;  // mutool could not draw it either

        RenderSettings settings;
        if (f.password) settings.password = std::make_shared<const std::string>(*f.password);
        PdfContext context(mupdf::mupdf_engine(), read_bytes(corpus_dir + f.path), settings);
        const RenderResult r = context.render_page(page_image_job(page, 1));
        ASSERT_FALSE(r.error) << f.path << ": " << *r.error;
        // The sizes must match before any pixel is compared: the loop runs over our pixels and
        // uses the same index into mutool's data.
        ASSERT_EQ(r.width, static_cast<std::uint32_t>(w)) << f.path << " page " << page;
        ASSERT_EQ(r.height, static_cast<std::uint32_t>(h)) << f.path << " page " << page;
        std::size_t differing = 0;
        std::string first;
        for (std::size_t i = 0; i < r.pixels.size(); ++i) {
            // The first three bytes of a pixel in memory are taken as red, green and blue;
            // anything after them is not compared.
            const auto* ours = reinterpret_cast<const unsigned char*>(&r.pixels[i]);
            for (int c = 0; c < 3; ++c) {
                // A channel may be off by 2: 100 against 102 passes, 100 against 103 does not. The
                // break below counts a pixel once, however many of its channels differ.
                if (std::abs(ours[c] - rgb[3 * i + c]) > 2) {
                    if (differing == 0) {
                        // The index runs row by row: in an image 612 wide, pixel 1300 is at column
                        // 76 of row 2.
                        first = fmt::format("first at ({}, {}): ours {} {} {}, mutool {} {} {}",
                                            i % w, i / w, ours[0], ours[1], ours[2], rgb[3 * i],
                                            rgb[3 * i + 1], rgb[3 * i + 2]);
                    }
                    ++differing;
                    break;
                }
            }
        }
        // One pixel in a thousand may differ, rounded down: 484 of the 484,704 in a 612 by 792
        // image, and none in an image under 1000 pixels.
        EXPECT_LE(differing, r.pixels.size() / 1000) << f.path << " page " << page + 1 << "; " << first;
        ++compared;
    }
    // Pages that mutool could not draw were skipped, so this keeps the test from passing with next
    // to nothing compared.
    EXPECT_GE(compared, 6u);
}

}  // namespace
}  // namespace folionix::render
