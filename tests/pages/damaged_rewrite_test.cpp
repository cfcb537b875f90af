// Every damaged corpus file that opens is rewritten whole into a file that qpdf reads without
// error and in which it finds as many pages as in the damaged original.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "corpus_documents.hpp"
#include "cos/save_options.hpp"
#include "support/command_output.hpp"

namespace folionix::pages {
namespace {

namespace fs = std::filesystem;
using testing::corpus_files;
using testing::CorpusFile;
using testing::kCorpus;

// qpdf's page count, or none when it cannot read the file.
std::optional<int> qpdf_pages(const fs::path& file) {
    const std::string out =
        folionix::testing::command_output("qpdf --show-npages '" + file.string() + "' 2>/dev/null");
    if (out.empty() || !std::isdigit(static_cast<unsigned char>(out[0]))) {
        return std::nullopt;
    }
    return std::stoi(out);
}

// qpdf --check's exit status: 0 clean, 3 warnings, 2 errors.
int qpdf_check(const fs::path& file) {
    const int status =
        std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DamagedRewrite, QpdfReadsEveryRewriteWithTheOriginalsPages) {
    FOLIONIX_REQUIRE_CORPUS();
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "qpdf not found";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-damaged-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int checked = 0;
    for (const CorpusFile& row : corpus_files()) {
        // Files qpdf itself finds errors in (page-tree loops) say nothing about our output.
        if (!row.file.starts_with("damaged/") || row.qpdf_check == "error" ||
            row.qpdf_check.starts_with("qpdf-crash")) {
            continue;
        }
        SCOPED_TRACE(row.file);
        const auto document = testing::open_corpus_file(row);
        if (!document) {
            continue;
        }
        const std::optional<int> expected = qpdf_pages(kCorpus / row.file);
        ASSERT_TRUE(expected);
        auto written = document->write_full(cos::SaveOptions{});
        ASSERT_TRUE(written) << written.error().to_string();
        const fs::path out = dir / fs::path(row.file).filename();
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(written->data()),
                   static_cast<std::streamsize>(written->size()));
        EXPECT_NE(qpdf_check(out), 2) << "qpdf finds errors in the rewrite";
        EXPECT_EQ(qpdf_pages(out), expected) << "pages qpdf finds in the rewrite";
        ++checked;
    }
    fs::remove_all(dir);
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace folionix::pages
