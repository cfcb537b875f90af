/*
 * Compares the page label reader with qpdf on real files. The manifest gives the files to try,
 * qpdf's JSON report is turned into the same range type the reader returns, and the two lists must
 * be equal. Files whose report can't be turned into ranges are passed over, so the test also
 * counts how many it really compared. Without qpdf or the corpus the test is skipped.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "fixtures.hpp"
#include "organize/page_label_reader.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::organize {
namespace {

using folionix::testing::command_output;

// The corpus files whose manifest features list page labels and that open without a password.
std::vector<std::string> labelled_corpus_files() {
    std::vector<std::string> files;
    // A missing manifest is not an error here: the first read fails, the list stays empty and the
    // test is skipped.
    std::ifstream in(folionix::testing::kCorpus / "MANIFEST.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');)
            cols.push_back(col);
        // The column count is checked first, so a short or empty line is dropped before columns 3
        // and 4 are read.
        if (cols.size() > 4 && cols[3].find("page-labels") != std::string::npos && cols[4] == "-")
            files.push_back(cols[0]);
    }
    return files;
}

// The ranges as qpdf reports them, or none when its report holds something this comparison
// cannot read (a binary string, an unknown style).
std::optional<std::vector<PageLabelRange>> qpdf_ranges(const std::filesystem::path& file) {
    // Warnings go to /dev/null so they can't mix with the JSON.
    const std::string out =
        command_output("qpdf --json --json-key=pagelabels '" + file.string() + "' 2>/dev/null");
    // With exceptions turned off, empty or broken output gives a discarded value, tested next,
    // instead of ending the test with a throw.
    const auto json = nlohmann::json::parse(out, nullptr, false);
    if (json.is_discarded() || !json.contains("pagelabels"))
        return std::nullopt;
    std::vector<PageLabelRange> ranges;
    for (const auto& entry : json["pagelabels"]) {
        PageLabelRange range;
        range.start = entry["index"].get<std::int64_t>();
        const auto& label = entry["label"];
        if (label.contains("/P")) {
            // qpdf marks a text string with "u:", so "u:A-" becomes the prefix "A-".
            const std::string p = label["/P"].get<std::string>();
            if (!p.starts_with("u:"))
                return std::nullopt;
            range.prefix = p.substr(2);
        }
        if (label.contains("/St"))
            range.first = label["/St"].get<std::uint32_t>();
        if (label.contains("/S")) {
            static const std::map<std::string, LabelStyle> styles = {
                {"/D", LabelStyle::Decimal},
                {"/R", LabelStyle::UpperRoman},
                {"/r", LabelStyle::LowerRoman},
                {"/A", LabelStyle::UpperLetters},
                {"/a", LabelStyle::LowerLetters}};
            const auto it = styles.find(label["/S"].get<std::string>());
            if (it == styles.end())
                return std::nullopt;
            range.style = it->second;
        }
        ranges.push_back(std::move(range));
    }
    return ranges;
}

TEST(PageLabelCorpus, LabelledFilesReadAsQpdfReportsThem) {
    if (!testing::have_tool("qpdf --version"))
        GTEST_SKIP() << "qpdf not installed";
    const auto files = labelled_corpus_files();
    if (files.empty())
        GTEST_SKIP() << "corpus not present";
    // Text strings here are PDFDocEncoding, UTF-16BE or UTF-8; qpdf also guesses UTF-16LE from
    // a reversed byte-order mark, which this file uses for its label prefix.
    const std::set<std::string> reads_differently = {"tagged/utf16le-test.pdf"};
    std::size_t compared = 0;
    for (const std::string& name : files) {
        if (reads_differently.contains(name))
            continue;
        const auto path = folionix::testing::kCorpus / name;
        const auto expected = qpdf_ranges(path);
        if (!expected)
            continue;
        auto opened = cos::Document::open(testing::read_file(path), cos::Credentials{});
        ASSERT_TRUE(opened) << name;
        const auto ranges = read_page_labels(*opened);
        ASSERT_TRUE(ranges) << name << ": " << ranges.error().to_string();
        EXPECT_EQ(*ranges, *expected) << name;
        ++compared;
    }
    // Files can drop out of the loop quietly; the lower bound keeps the test from passing after
    // comparing hardly anything.
    EXPECT_GE(compared, 8u);
}

}  // namespace
}  // namespace folionix::organize
