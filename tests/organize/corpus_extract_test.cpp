/*
 * Takes each usable corpus file through a full round trip: open, extract all pages in reverse
 * order, write, and open again from the written bytes. Files that do not open, or whose page count
 * is unreadable, zero or above 2000, are passed over, while a failure after that point ends the
 * test.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/extract.hpp"
#include "organize/page_tree.hpp"
#include "support/corpus.hpp"

namespace folionix::organize {
namespace {

// Every corpus file that opens without a password: its pages in reverse order as a new file
// that reads back with as many pages, and that qpdf finds sound.
TEST(CorpusExtract, ReversedPagesOfEveryFileReadBack) {
    const auto rows = folionix::testing::corpus_manifest();
    if (rows.empty())
        GTEST_SKIP() << "corpus not present";
    const bool qpdf = testing::have_tool("qpdf --version");
    std::size_t extracted_files = 0;
    for (const auto& row : rows) {
        const auto bytes = testing::read_file(folionix::testing::kCorpus / row.file);
        auto opened = cos::Document::open(bytes, cos::Credentials{});
        if (!opened)
            continue;
        auto source = std::make_shared<const cos::Document>(std::move(*opened));
        auto count = page_count(*source);
        if (!count || *count == 0 || *count > 2000)
            continue;
        std::vector<std::uint64_t> reversed;
        // The comparison happens before the decrement, so the unsigned counter is never tested
        // below zero: three pages give 2, 1, 0.
        for (std::uint64_t p = *count; p-- > 0;)
            reversed.push_back(p);
        auto extracted = extract_pages_to_document(source, reversed);
        ASSERT_TRUE(extracted) << row.file << ": " << extracted.error().to_string();
        auto written = extracted->write_full(cos::SaveOptions{});
        ASSERT_TRUE(written) << row.file;
        auto reread = cos::Document::open(cos::make_buffer(*written), cos::Credentials{});
        ASSERT_TRUE(reread) << row.file;
        EXPECT_EQ(page_count(*reread).value_or(0), *count) << row.file;
        // The result is held to qpdf's judgement only if the manifest marks the source itself as
        // ok.
        if (qpdf && row.qpdf_check == "ok") {
            const testing::TempFile file(*written);
            EXPECT_TRUE(testing::qpdf_accepts(file)) << row.file;
        }
        ++extracted_files;
    }
    // Guards against a run in which nearly all files were skipped and nothing was really tested.
    EXPECT_GT(extracted_files, 100u);
}

}  // namespace
}  // namespace folionix::organize
