// Several parses of one file used at once on different threads, as after the rendering
// service gives up its shared parse and every worker parses a private copy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "corpus.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// Files with embedded fonts: each parse looks its fonts up in the store all parses share, and
// object numbers repeat from file to file.
const std::vector<std::string> font_files{
    "big/geotopo-117-pages.pdf",      "fonts/type1c-crazyones.pdf",
    "fonts/truetype-text.pdf",        "fonts/cid-type0-arabic.pdf",
    "fonts/type1-embedded-latex.pdf", "fonts/cid-cff-fontembed.pdf",
    "fonts/truetype-inkscape.pdf",    "fonts/cid-type0-latin-extended.pdf"};

TEST(SeparateDocuments, DifferentDocumentsRenderAndCloseOnManyThreadsAtOnce) {
    FOLIONIX_REQUIRE_CORPUS();
    std::vector<cos::SharedBuffer> files;
    for (const std::string& f : font_files)
        files.push_back(read_bytes(corpus_dir + f));
    auto engine = mupdf::mupdf_engine();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t round = 0; round < 40; ++round) {
                // A fresh parse each round: closing one races with lookups made for the others.
                auto document = engine->parse(files[(t + round) % files.size()], "");
                if (!document) {
                    ++failures;
                    continue;
                }
                const std::size_t pages = std::min<std::size_t>(document->page_count(), 4);
                for (std::size_t page = 0; page < pages; ++page) {
                    const PageOutput out = engine->run_page_job(
                        *document, interpreter_settings(nullptr, false), false, std::nullopt,
                        (page + round) % 2 ? page_text_job(page) : page_image_job(page, 0.5f));
                    if (out.error)
                        ++failures;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
}

// A time limit too short for any page: the service abandons workers and their replacements
// parse private copies, all while the abandoned ones still finish their pages.
TEST(SeparateDocuments, TheServiceSurvivesAbandoningWorkersOnARealFile) {
    for (std::size_t round = 0; round < 24; ++round) {
        const cos::SharedBuffer bytes = read_bytes(corpus_dir + font_files[round % font_files.size()]);
        Renderer renderer(mupdf::mupdf_engine(), bytes, 3, RenderSettings{}, false,
                          RendererOptions{.time_limit = std::chrono::milliseconds(1 + round % 8)});
        std::vector<PageJob> jobs;
        for (std::size_t p = 0; p < 12; ++p) {
            jobs.push_back(page_image_job(p, 0.5f));
            jobs.push_back(page_text_job(p));
        }
        const std::size_t wanted = jobs.size();
        renderer.sync_requests(std::move(jobs));
        std::size_t got = 0;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (got < wanted && std::chrono::steady_clock::now() < deadline) {
            if (renderer.request()) {
                ++got;
            } else {
                std::this_thread::sleep_for(100us);
            }
        }
        EXPECT_EQ(got, wanted);
    }
}

}  // namespace
}  // namespace folionix::render
