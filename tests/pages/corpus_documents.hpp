/*
 * Gives the page tests the rows of the corpus manifest and opens the files they name as documents.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "support/corpus.hpp"

namespace folionix::pages::testing {

using folionix::testing::kCorpus;
using CorpusFile = folionix::testing::ManifestRow;

inline std::vector<CorpusFile> corpus_files() {
    return folionix::testing::corpus_manifest();
}

inline std::optional<std::string> user_password(const std::string& cell) {
    return folionix::testing::manifest_user_password(cell);
}

// Reads the whole file into memory first. A file that cannot be read gives an empty buffer, and
// the error of a failed open is dropped, so callers see just nullopt.
inline std::optional<cos::Document> open_corpus_file(const CorpusFile& row) {
    std::ifstream in(kCorpus / row.file, std::ios::binary);
    auto bytes = cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    auto document = cos::Document::open(std::move(bytes),
                                        cos::PasswordCredentials{user_password(row.password)});
    if (!document) {
        return std::nullopt;
    }
    return std::move(*document);
}

inline std::optional<cos::Document> open_corpus_file(const std::string& file) {
    // Only the file name and the password cell affect the opening; the other fields merely
    // complete the row.
    return open_corpus_file(CorpusFile{file, "-", "opens", "", ""});
}

}  // namespace folionix::pages::testing
