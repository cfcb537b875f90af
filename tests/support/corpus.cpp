/*
 * Finds the corpus by its manifest, splits that table into rows, decodes password cells and reads
 * files whole.
 */
#include "support/corpus.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace folionix::testing {

bool have_corpus() {
    return std::filesystem::exists(kCorpus / "MANIFEST.tsv");
}

std::vector<ManifestRow> corpus_manifest() {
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
        // Five cells are read below, up to index 7, but a row with six is enough: resize pads the
        // last two with empty strings.
        if (cols.size() >= 6 && cols[0].ends_with(".pdf")) {
            cols.resize(std::max<std::size_t>(cols.size(), 8));
            rows.push_back(ManifestRow{cols[0], cols[4], cols[5], cols[6], cols[7]});
        }
    }
    return rows;
}

std::optional<std::string> manifest_user_password(const std::string& cell) {
    if (!cell.starts_with("user=") || cell.find("<U+") != std::string::npos) {
        return std::nullopt;
    }
    // In "user=view; owner=master" the owner part starts at 9, so 9 - 5 = 4 characters, "view",
    // are taken. Without an owner part, npos - 5 is still huge and substr stops at the end of the
    // cell.
    std::string value = cell.substr(5, cell.find("; owner=") - 5);
    if (value == "(empty)") {
        return std::string();
    }
    // A lone "?" or a value followed by a note in parentheses gives no password, unlike "(empty)",
    // which gives an empty one.
    if (value == "?" || value.find(" (") != std::string::npos) {
        return std::nullopt;
    }
    return value;
}

cos::Bytes read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace folionix::testing
