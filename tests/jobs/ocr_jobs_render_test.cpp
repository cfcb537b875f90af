// The recognition jobs of the window: over files into a folder, and over the open document's
// pages with a cancel part-way.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "engine_mupdf/readable_check.hpp"
#include "jobs/ocr_jobs.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;
using folionix::testing::command_output;

// The first pages of a corpus file drawn at 300 dpi and made into a PDF of pictures only.
cos::SharedBuffer scan_of(const std::string& pdf, int pages) {
    const fs::path folder = folionix::testing::unique_temp_path("ocr-job-scan");
    fs::create_directories(folder);
    command_output("mutool draw -q -r 300 -c rgb -o " + (folder / "p%d.png").string() + " " + pdf +
                   " 1-" + std::to_string(pages));
    std::vector<engine::ImageInput> images;
    for (int p = 1; p <= pages; ++p) {
        const fs::path png = folder / ("p" + std::to_string(p) + ".png");
        images.push_back({png.filename().string(), std::make_shared<const std::vector<std::uint8_t>>(
                                                       folionix::testing::read_file_bytes(png))});
    }
    auto made = engine::pdf_from_images(images, 300.0, engine::Clock{});
    EXPECT_TRUE(made);
    fs::remove_all(folder);
    return made ? *made : nullptr;
}

void write_bytes(const fs::path& path, const cos::SharedBuffer& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
}

TEST(OcrFilesJob, WritesSearchableCopiesBesideWhatTheFolderHoldsAndNamesFailures) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = folionix::testing::unique_temp_path("ocr-files-out");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const cos::SharedBuffer potatoes = scan_of("../shared/corpus/structure/page-labels-and-outlines.pdf", 1);
    const cos::SharedBuffer pages = scan_of("../shared/corpus/pages/page-labels-11.pdf", 2);
    write_bytes(folder / "potatoes.pdf", potatoes);  // an input already in the folder
    // A picked file is read by the job itself.
    const fs::path picked = folionix::testing::unique_temp_path("ocr-files-in.pdf");
    write_bytes(picked, pages);

    OcrFilesJob job;
    job.files = {{"potatoes.pdf", potatoes},
                 {"notes.pdf", cos::make_buffer(cos::Bytes{'h', 'e', 'l', 'l', 'o'})},
                 {"pages.pdf", nullptr, picked}};
    job.folder = folder;
    auto progress = std::make_shared<OcrFilesProgress>();
    progress->total = 3;
    job.progress = progress;
    job.page_engine = render::mupdf::mupdf_engine();
    job.readable_check = engine_mupdf::readable_check();
    recognize_files_job(std::move(job));

    // The scans' words: "Potato 0" and "Original page 1", "Original page 2".
    const std::string summary = progress->message.value_or("");
    EXPECT_TRUE(summary.starts_with(
        "Recognized 8 words in 2 files; failed: notes.pdf: the file is not a readable PDF: "))
        << summary;
    EXPECT_EQ(progress->done, 3u);
    std::ifstream kept(folder / "potatoes.pdf", std::ios::binary);
    EXPECT_EQ(cos::Bytes(std::istreambuf_iterator<char>(kept), {}),
              cos::Bytes(potatoes->bytes().begin(), potatoes->bytes().end()));
    const fs::path renamed = folder / "potatoes (2).pdf";
    const fs::path second = folder / "pages.pdf";
    for (const fs::path& out : {renamed, second})
        EXPECT_EQ(command_output("qpdf --check '" + out.string() + "' >/dev/null 2>&1; echo $?"), "0\n")
            << out;
    EXPECT_NE(command_output("pdftotext '" + renamed.string() + "' -").find("Potato 0"), std::string::npos);
    EXPECT_NE(command_output("pdftotext '" + second.string() + "' -").find("Original page 2"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "notes.pdf"));
    fs::remove_all(folder);
    fs::remove(picked);
}

TEST(OcrPagesJob, KeepsThePagesFinishedBeforeACancel) {
    FOLIONIX_REQUIRE_CORPUS();
    engine::Engine session;
    auto id = session.open_bytes("scan.pdf", std::nullopt,
                                 scan_of("../shared/corpus/structure/page-labels-and-outlines.pdf", 6));
    ASSERT_TRUE(id);
    auto plan = engine::page_images_for_ocr(session, *id, {}, {});
    ASSERT_TRUE(plan);
    auto progress = std::make_shared<OcrPagesProgress>();
    // The progress record the window would hand in: the counts reported and a cancel flag.
    struct Steps {
        std::mutex mutex;
        std::uint64_t done = 0;
        bool cancelled = false;
    };
    auto steps = std::make_shared<Steps>();
    const PagesReport report = [steps](std::uint64_t done, std::uint64_t) {
        std::lock_guard lock(steps->mutex);
        steps->done = done;
        return !steps->cancelled;
    };
    std::thread worker(recognize_pages_job,
                       OcrPagesJob{*plan, progress, render::mupdf::mupdf_engine(), report});
    // Cancel while the second page is being recognised: it is finished, no later one starts.
    for (bool asked = false; !asked; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
        std::lock_guard lock(steps->mutex);
        if (steps->done >= 1) asked = steps->cancelled = true;
    }
    worker.join();
    ASSERT_TRUE(progress->result);
    const auto& results = std::get<std::vector<engine::OcrPageResult>>(*progress->result);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(steps->done, 6u) << "the last report gives the page count";
    auto words = engine::add_recognized_text(session, *id, results, plan->revision);
    ASSERT_TRUE(words) << words.error().to_string();
    EXPECT_EQ(*words, 4u);
    EXPECT_EQ(session.find(*id)->undo.back().label, "Recognize text");
    auto saved = session.write_document(*id);
    ASSERT_TRUE(saved);
    const fs::path out = folionix::testing::unique_temp_path("ocr-cancelled.pdf");
    write_bytes(out, *saved);
    EXPECT_NE(command_output("pdftotext -f 2 -l 2 " + out.string() + " -").find("Potato 1"),
              std::string::npos);
    EXPECT_EQ(command_output("pdftotext -f 3 -l 6 " + out.string() + " - | tr -d ' \\n\\f'"), "");
    fs::remove(out);
}

}  // namespace
}  // namespace folionix::jobs
