// A job's cancel flag stops the interpreter while it works on a page, not only before it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "decode_bombs.hpp"
#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;
using testing::bytes_of;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;

// A page that takes far longer than the test waits: a form of 20,000 state operators drawn
// 20,000 times.
std::string endless_pdf() {
    std::string form;
    for (int i = 0; i < 20000; ++i)
        form += "1 w ";
    std::string page;
    for (int i = 0; i < 20000; ++i)
        page += "/X Do ";
    FixtureExtras extras;
    extras.objects = {fmt::format(
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length {} >>\nstream\n{}\nendstream",
        form.size(), form)};
    extras.resources = fmt::format("/XObject << /X {} 0 R >>", first_extra_object(1));
    return make_pdf({{page}}, extras);
}

// Cancelling reaches inside a long decode: a page whose content decodes to a gigabyte or more of
// spaces stops as soon as its job is cancelled, not once the data is read. zlib is stopped at
// its entry; MuPDF's own LZW filter by the stage put over it.
TEST(CancelMidJob, ADecodeStopsWhenItsJobIsCancelled) {
    auto engine = mupdf::mupdf_engine();
    const struct {
        const char* name;
        std::string pdf;
    } bombs[] = {
        {"flate", testing::bomb_pages_pdf(testing::space_bomb(std::uint64_t{8} << 30), 1)},
        {"lzw", testing::bomb_pages_pdf(testing::lzw_space_bomb(std::uint64_t{2} << 30), 1, 0,
                                        "/LZWDecode")},
    };
    for (const auto& bomb : bombs) {
        auto document = engine->parse(bytes_of(bomb.pdf), "");
        ASSERT_TRUE(document) << bomb.name;
        for (const PageJob& job : {page_image_job(0, 1.0f), page_text_job(0)}) {
            const std::string what = fmt::format("{} {}", bomb.name, job.text ? "text" : "raster");
            InterpreterSettings settings = interpreter_settings(nullptr, false);
            settings.cancel = make_cancel_flag();
            const auto start = std::chrono::steady_clock::now();
            std::thread canceller([flag = settings.cancel] {
                std::this_thread::sleep_for(100ms);
                flag->store(true);
            });
            const PageOutput out =
                engine->run_page_job(*document, settings, false, std::nullopt, job);
            canceller.join();
            const auto elapsed = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(out.error.has_value()) << what;
            EXPECT_EQ(*out.error, "the job was cancelled") << what;
            EXPECT_LT(elapsed, 3s) << what;
        }
    }
}

TEST(CancelMidJob, RasterAndTextJobsStopWhenCancelled) {
    auto engine = mupdf::mupdf_engine();
    auto document = engine->parse(bytes_of(endless_pdf()), "");
    ASSERT_TRUE(document);
    for (const PageJob& job : {page_image_job(0, 1.0f), page_text_job(0)}) {
        InterpreterSettings settings = interpreter_settings(nullptr, false);
        settings.cancel = make_cancel_flag();
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller([flag = settings.cancel] {
            std::this_thread::sleep_for(100ms);
            flag->store(true);
        });
        const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt, job);
        canceller.join();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(out.error.has_value()) << (job.text ? "text" : "raster");
        EXPECT_EQ(*out.error, "the job was cancelled");
        EXPECT_FALSE(out.crashed);
        EXPECT_LT(elapsed, 3s) << (job.text ? "text" : "raster");
    }
}

}  // namespace
}  // namespace folionix::render
