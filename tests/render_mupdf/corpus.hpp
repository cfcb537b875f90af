/*
 * Lists the corpus PDFs from a tab-separated manifest and gives tests the helpers to load them,
 * pass their paths to command line tools and read back the images those tools write. The listed
 * paths are relative, so a caller puts corpus_dir in front before reading a file or quoting its
 * path for the shell.
 */
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/render_settings.hpp"
#include "support/command_output.hpp"

namespace folionix::render::testing {

using folionix::testing::command_output;

inline const std::string corpus_dir = "../shared/corpus/";

// A PDF of the corpus with the password that opens it.
struct CorpusFile {
    std::string path;  // relative to the corpus folder
    std::optional<std::string> password;
    std::size_t pages = 0;  // as mutool counts them
};

inline std::vector<CorpusFile> corpus_files() {
    std::vector<CorpusFile> files;
    std::ifstream in(corpus_dir + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(col);
        // A row needs nine columns because cols[4] and cols[8] are read below. getline yields no
        // last empty field, so a row ending in a tab after its eighth column is skipped too.
        if (cols.size() < 9 || !cols[0].ends_with(".pdf")) continue;
        CorpusFile f;
        f.path = cols[0];
        const std::string& pw = cols[4];
        if (pw.starts_with("user=")) {
            // "user=abc;x" has its semicolon at 8, so 8 - 5 = 3 characters are kept: "abc".
            // Without a semicolon the count is huge and substr stops at the end.
            std::string user = pw.substr(5, pw.find(';') - 5);
            if (user != "(empty)" && user != "?") f.password = user;
        }
        try {
            f.pages = std::stoul(cols[8]);
        } catch (...) {
            f.pages = 0;
        }
        files.push_back(std::move(f));
    }
    return files;
}

inline cos::SharedBuffer read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(
        cos::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

inline std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A single quote can't be escaped inside single quotes: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Reads a binary PPM (P6, maxval 255) as mutool writes it.
inline bool read_ppm(const std::string& data, int& w, int& h, const unsigned char*& rgb) {
    int maxval = 0;
    int consumed = 0;
    // %n is not counted in sscanf's result, so 3 means all the numbers were read.
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed) != 3) return false;
    if (maxval != 255 || data.size() < static_cast<std::size_t>(consumed) + 1 + 3u * w * h) {
        return false;
    }
    // One whitespace byte separates the header from the pixels. The pointer refers into data,
    // which must outlive it.
    rgb = reinterpret_cast<const unsigned char*>(data.data()) + consumed + 1;
    return true;
}

}  // namespace folionix::render::testing
