#pragma once

// The shared test corpus: its manifest rows and its files. Tests run from the repository root,
// with the corpus beside the repository.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"

namespace folionix::testing {

inline const std::filesystem::path kCorpus = "../shared/corpus";

bool have_corpus();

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

std::vector<ManifestRow> corpus_manifest();

// The user password of a manifest cell such as "user=view; owner=master", when it is plain.
std::optional<std::string> manifest_user_password(const std::string& cell);

cos::Bytes read_file_bytes(const std::filesystem::path& path);

}  // namespace folionix::testing
