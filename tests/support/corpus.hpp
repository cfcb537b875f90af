#pragma once

// The shared test corpus: its manifest rows and its files. Tests run from the repository root,
// with the corpus beside the repository.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"

namespace folionix::testing {

inline const std::filesystem::path kCorpus = "../shared/corpus";

inline bool have_corpus() {
    return std::filesystem::exists(kCorpus / "MANIFEST.tsv");
}

// Ends the test as skipped, naming the folder, when the shared corpus is not beside the
// repository (a test or a fixture's SetUp).
#define FOLIONIX_REQUIRE_CORPUS()                                                   \
    if (!::folionix::testing::have_corpus())                                        \
    GTEST_SKIP() << "the shared corpus is missing: "                                \
                 << std::filesystem::absolute(::folionix::testing::kCorpus).lexically_normal()

// One PDF row of MANIFEST.tsv.
struct ManifestRow {
    std::string file;
    std::string password;  // the manifest's cell, "-" when not encrypted
    std::string expected;
    std::string pages;
    std::string qpdf_check;
};

inline std::vector<ManifestRow> corpus_manifest() {
    std::vector<ManifestRow> rows;
    std::ifstream in(kCorpus / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) {
            cols.push_back(col);
        }
        if (cols.size() >= 6 && cols[0].ends_with(".pdf")) {
            cols.resize(std::max<std::size_t>(cols.size(), 8));
            rows.push_back(ManifestRow{cols[0], cols[4], cols[5], cols[6], cols[7]});
        }
    }
    return rows;
}

// The user password of a manifest cell such as "user=view; owner=master", when it is plain.
inline std::optional<std::string> manifest_user_password(const std::string& cell) {
    if (!cell.starts_with("user=") || cell.find("<U+") != std::string::npos) {
        return std::nullopt;
    }
    std::string value = cell.substr(5, cell.find("; owner=") - 5);
    if (value == "(empty)") {
        return std::string();
    }
    if (value == "?" || value.find(" (") != std::string::npos) {
        return std::nullopt;
    }
    return value;
}

inline cos::Bytes read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace folionix::testing
