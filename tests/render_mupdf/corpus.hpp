#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/render_settings.hpp"

namespace folionix::render::testing {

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
        if (cols.size() < 9 || !cols[0].ends_with(".pdf")) continue;
        CorpusFile f;
        f.path = cols[0];
        const std::string& pw = cols[4];
        if (pw.starts_with("user=")) {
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

inline SharedBytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

// Standard output of a shell command.
inline std::string run_command(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

inline std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace folionix::render::testing
