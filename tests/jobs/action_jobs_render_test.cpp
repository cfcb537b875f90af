// The Action Wizard's run over files: steps in order, outputs beside what the folder holds,
// one failure per file, signed files kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_mupdf/readable_check.hpp"
#include "jobs/action_jobs.hpp"
#include "jobs/whole_file.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;
using engine::ActionStep;
using folionix::testing::command_output;

// The corpus paths are relative, so they depend on the directory the tests are started from.
const std::string kPotatoes = "../shared/corpus/structure/page-labels-and-outlines.pdf";
const std::string kLabels = "../shared/corpus/pages/page-labels-11.pdf";
const std::string kSigned = "../shared/corpus/signatures/pyhanko-certified-docmdp.pdf";

// Binary mode keeps the bytes unchanged, which the comparison of signed files relies on. A file
// that can't be opened gives an empty string.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The folder is emptied first, because a file left from an earlier run would shift the numbers
// added to output names and break the check for an empty folder.
fs::path fresh_folder(std::string_view name) {
    const fs::path folder = folionix::testing::unique_temp_path(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Only exit status 0 passes. qpdf ends with another status for warnings as well as errors, and the
// shell does so when qpdf is not installed.
bool qpdf_passes(const fs::path& path) {
    return std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()) == 0;
}

struct RunResult {
    std::string summary;
    std::uint64_t done = 0;
};

// Builds a job as the application would, runs it and returns what its progress object holds
// afterwards. The result is read straight after the call, so run_files_job has to finish the work
// before it returns.
RunResult run_action(std::vector<ActionStep> steps, std::vector<ActionFile> files,
                     const fs::path& folder) {
    ActionFilesJob job;
    job.action.name = "Test action";
    job.action.steps = std::move(steps);
    job.files = std::move(files);
    job.folder = folder;
    job.progress = std::make_shared<ActionProgress>();
    job.progress->total = job.files.size();
    job.page_engine = render::mupdf::mupdf_engine();
    job.readable_check = engine_mupdf::readable_check();
    // This copy keeps the progress object reachable, since the job and its own pointer are moved
    // away on the next line.
    auto progress = job.progress;
    run_files_job(std::move(job));
    return {progress->message.value_or("<none>"), progress->done};
}

// A picked file as the window hands it over: read whole.
ActionFile picked(const std::string& path, std::string name = {}) {
    // EXPECT is used because ASSERT can't be placed in a function that returns a value. After a
    // failed read the function therefore goes on and hands over null bytes.
    auto bytes = read_whole_file_shared(path);
    EXPECT_TRUE(bytes) << path;
    return {name.empty() ? fs::path(path).filename().string() : std::move(name),
            bytes ? std::move(*bytes) : nullptr};
}

TEST(ActionFilesJob, NumbersPagesIntoAFolderWithoutReplacingAndListsEachFailure) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = fresh_folder("action-run-out");
    // The output folder already holds a file under the name of a later input. The temporary stream
    // closes at the end of the statement, so the content is on disk before the job starts.
    std::ofstream(folder / "page-labels-11.pdf") << "kept";
    const fs::path not_pdf = folionix::testing::unique_temp_path("notes.pdf");
    std::ofstream(not_pdf) << "hello";

    // The list puts the unreadable file second, so the two files after it show that a failure does
    // not end the run. The last input appears twice to make two outputs compete for one name.
    const RunResult run = run_action({*ActionStep::from_name("add_footer", "Page <<1>> of <<n>>")},
                                     {picked(kPotatoes), picked(not_pdf.string(), "notes.pdf"),
                                      picked(kLabels), picked(kLabels)},
                                     folder);

    EXPECT_TRUE(run.summary.starts_with(
        "Test action: 3 files done; failed: notes.pdf: the file is not a readable PDF: "))
        << run.summary;
    // The failed file counts as done too: three written and one failed make 4.
    EXPECT_EQ(run.done, 4u);
    EXPECT_EQ(file_text(folder / "page-labels-11.pdf"), "kept");
    // With the plain name taken, the first copy gets (2) and the second (3), as the number goes up
    // until a name is free.
    for (const char* name :
         {"page-labels-and-outlines.pdf", "page-labels-11 (2).pdf", "page-labels-11 (3).pdf"}) {
        SCOPED_TRACE(name);
        const fs::path out = folder / name;
        ASSERT_TRUE(fs::exists(out));
        EXPECT_TRUE(qpdf_passes(out));
        // The second page is read because its footer must say 2; a number filled in once for the
        // whole document would show 1 there.
        EXPECT_NE(command_output("pdftotext -f 2 -l 2 '" + out.string() + "' -").find("Page 2 of "),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder / "notes.pdf"));
    fs::remove_all(folder);
    fs::remove(not_pdf);
}

TEST(ActionFilesJob, ReducedDocumentTakesTheFollowingStepsAndAFailingStepStopsOnlyItsFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = fresh_folder("action-run-steps");
    // The reduction replaces the document; the footer must land on its replacement.
    const RunResult run = run_action({*ActionStep::from_name("reduce_file_size"),
                                      *ActionStep::from_name("add_footer", "Shrunk <<1>>")},
                                     {picked(kPotatoes), picked(kSigned)}, folder);

    // A signed file can't be rewritten, so its reduction fails and nothing is written for it.
    EXPECT_EQ(run.summary.rfind("Test action: 1 file done; failed: pyhanko-certified-docmdp.pdf: "
                                "Reduce file size: ",
                                0),
              0u)
        << run.summary;
    const fs::path out = folder / "page-labels-and-outlines.pdf";
    EXPECT_TRUE(qpdf_passes(out));
    // The footer text in the output proves that the second step worked on the reduced document and
    // not on the one it replaced.
    EXPECT_NE(command_output("pdftotext -l 1 '" + out.string() + "' -").find("Shrunk 1"),
              std::string::npos);
    // The failed file must not leave a partial or unchanged copy behind.
    EXPECT_FALSE(fs::exists(folder / "pyhanko-certified-docmdp.pdf"));
    fs::remove_all(folder);
}

TEST(ActionFilesJob, SignedFileGainsAnUpdateAfterItsSignedBytes) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = fresh_folder("action-run-signed");
    const RunResult run =
        run_action({*ActionStep::from_name("set_title", "Reviewed")}, {picked(kSigned)}, folder);
    EXPECT_EQ(run.summary, "Test action: 1 file done");
    const fs::path out = folder / "pyhanko-certified-docmdp.pdf";
    const std::string original = file_text(kSigned), written = file_text(out);
    // The size is checked first: a longer file shows that something was added, and the next check
    // that it was added only at the end.
    ASSERT_GT(written.size(), original.size());
    // A signature covers byte ranges of the file, so the original bytes must come first and
    // unchanged. The new title may only follow them as an incremental update.
    EXPECT_EQ(written.substr(0, original.size()), original);
    EXPECT_TRUE(qpdf_passes(out));
    EXPECT_NE(command_output("pdfinfo '" + out.string() + "'").find("Reviewed"), std::string::npos);
    fs::remove_all(folder);
}

TEST(ActionFilesJob, NoStepsResaves) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = fresh_folder("action-run-plain");
    // An empty list of steps is a valid action: the file is still written to the folder and
    // counted as done.
    EXPECT_EQ(run_action({}, {picked(kLabels)}, folder).summary, "Test action: 1 file done");
    EXPECT_TRUE(qpdf_passes(folder / "page-labels-11.pdf"));
    fs::remove_all(folder);
}

TEST(ActionFilesJob, PasswordAndUnnamedFilesFailWithTheirOwnTexts) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = fresh_folder("action-run-locked");
    // The second file has readable bytes but an empty name, so its failure comes from the name
    // alone.
    const RunResult run = run_action(
        {},
        {picked("../shared/corpus/encrypted/R3-40bit.pdf"), ActionFile{"", picked(kLabels).bytes}},
        folder);
    // Failures are joined by "; " and each starts with its file name, so the unnamed file shows as
    // a bare colon. With nothing written the count reads "0 files", in the plural.
    EXPECT_EQ(run.summary,
              "Test action: 0 files done; failed: R3-40bit.pdf: the document is protected by a "
              "password; : invalid input parameter");
    // Neither failure may leave anything in the folder, not even an empty file.
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::jobs
