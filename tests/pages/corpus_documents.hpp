#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::pages::testing {

inline const std::filesystem::path kCorpus = "../shared/corpus";

// One row of the corpus manifest, as far as these tests need it.
struct CorpusFile {
    std::string file;
    std::string password;  // the manifest's cell, "-" when not encrypted
    std::string expected;
    std::string pages;
    std::string qpdf_check;
};

inline std::vector<CorpusFile> corpus_files() {
    std::vector<CorpusFile> rows;
    std::ifstream in(kCorpus / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) {
            cols.push_back(col);
        }
        if (cols.size() >= 8 && cols[0].ends_with(".pdf")) {
            rows.push_back(CorpusFile{cols[0], cols[4], cols[5], cols[6], cols[7]});
        }
    }
    return rows;
}

// The user password of a manifest cell such as "user=view; owner=master", when it is plain.
inline std::optional<std::string> user_password(const std::string& cell) {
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
    return open_corpus_file(CorpusFile{file, "-", "opens", "", ""});
}

}  // namespace folionix::pages::testing
