// Running the reference tools (mutool, pdftotext, qpdf) on documents the tests changed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "mark_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::edit::testing {

inline bool have_tools() {
    return std::system(
               "mutool -v >/dev/null 2>&1 && qpdf --version >/dev/null 2>&1 && "
               "pdftotext -v >/dev/null 2>&1") == 0;
}

// The file at `path` (from the repository's root) opened, or none when it is missing or unreadable.
inline std::optional<cos::Document> open_pdf_file(const std::filesystem::path& path) {
    const cos::Bytes bytes = folionix::testing::read_file_bytes(path);
    if (bytes.empty())
        return std::nullopt;
    auto opened = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    if (!opened)
        return std::nullopt;
    return std::move(*opened);
}

inline std::optional<cos::Document> open_corpus(const std::string& file) {
    return open_pdf_file(folionix::testing::kCorpus / file);
}

inline cos::Bytes saved(const cos::Document& doc) {
    return doc.write_full(cos::SaveOptions{}).value_or(cos::Bytes{});
}

// An RGB picture of one page as mutool draws it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

inline constexpr int kRenderDpi = 36;

// Whether a rectangle of page space (points from the lower-left corner) of a picture drawn at
// kRenderDpi holds a dark pixel.
inline bool has_ink(const Picture& p, double x0, double y0, double x1, double y1) {
    const double scale = kRenderDpi / 72.0;
    for (int y = int(p.height - y1 * scale); y < int(p.height - y0 * scale); ++y)
        for (int x = int(x0 * scale); x < int(x1 * scale); ++x)
            if (y >= 0 && y < p.height && x >= 0 && x < p.width && p.at(x, y)[1] < 128)
                return true;
    return false;
}

inline Picture read_ppm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    if (magic == "P6" && p.width > 0 && p.height > 0) {
        p.rgb.resize(std::size_t(p.width) * p.height * 3);
        in.read(reinterpret_cast<char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
    }
    return p;
}

// Pages 1 to `count`, drawn by one run of mutool.
inline std::vector<Picture> render_pages(const TempFile& pdf, std::size_t count,
                                         int dpi = kRenderDpi) {
    std::vector<Picture> pictures;
    if (count == 0)
        return pictures;
    const std::string pattern = pdf.path() + "-%d.ppm";
    std::system(("mutool draw -q -r " + std::to_string(dpi) + " -o " + pattern + " " + pdf.path() +
                 " 1-" + std::to_string(count) + " 2>/dev/null")
                    .c_str());
    for (std::size_t page = 1; page <= count; ++page) {
        const std::string path = pdf.path() + "-" + std::to_string(page) + ".ppm";
        pictures.push_back(read_ppm(path));
        std::remove(path.c_str());
    }
    return pictures;
}

// Page 1 as poppler and as MuPDF draw it at 72 dpi.
inline std::array<Picture, 2> poppler_and_mupdf(const TempFile& file) {
    const std::string prefix = file.path() + "-poppler";
    std::system(
        ("pdftoppm -r 72 -f 1 -l 1 -singlefile " + file.path() + " " + prefix + " 2>/dev/null")
            .c_str());
    Picture poppler = read_ppm(prefix + ".ppm");
    std::remove((prefix + ".ppm").c_str());
    std::vector<Picture> mupdf = render_pages(file, 1, 72);
    return {std::move(poppler), mupdf.empty() ? Picture{} : std::move(mupdf.front())};
}

// How many pixels differ by more than `threshold` in some channel.
inline std::size_t differing_pixels(const Picture& a, const Picture& b, int threshold = 24) {
    if (a.width != b.width || a.height != b.height)
        return std::size_t(-1);
    std::size_t count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > threshold) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

inline bool qpdf_accepts(const TempFile& pdf) {
    return std::system(("qpdf --check " + pdf.path() + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string document_text(const TempFile& pdf) {
    return folionix::testing::command_output("pdftotext -q " + pdf.path() + " -");
}

// Runs of white space made single spaces, so that line breaks of the layout do not matter.
inline std::string squeezed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
        if (space) {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The page's lines as pdftotext -bbox reads them, in reading order: each line's words and the
// gaps between them. A word left of the one before starts a line (a word in another font may sit
// a little higher or lower on the same line).
struct WordLine {
    std::string words;
    std::vector<double> gaps;
};

inline std::vector<WordLine> word_lines(const testing::TempFile& file) {
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="[-\d.]+" xMax="([-\d.]+)" yMax="[-\d.]+">([^<]*)</word>)re");
    const std::string xml =
        folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::vector<WordLine> lines;
    double end = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re); it != std::sregex_iterator();
         ++it) {
        const double x0 = std::stod((*it)[1]);
        if (lines.empty() || x0 < end) {
            lines.emplace_back();
        } else {
            lines.back().words += ' ';
            lines.back().gaps.push_back(x0 - end);
        }
        lines.back().words += (*it)[3];
        end = std::stod((*it)[2]);
    }
    return lines;
}

// The first page's words as pdftotext -bbox reads them, each with its box (x0, top, x1, bottom;
// y downwards from the page's top).
struct PlacedWord {
    std::string text;
    std::array<double, 4> box;
};

inline std::vector<PlacedWord> placed_words(const testing::TempFile& file) {
    static const std::regex word_re(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" )re"
                                    R"re(xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    const std::string xml =
        folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::vector<PlacedWord> out;
    const std::sregex_iterator end;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re); it != end; ++it) {
        out.push_back({(*it)[5], {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                                  std::stod((*it)[4])}});
    }
    return out;
}

// Pairs of words whose boxes overlap by more than a sliver across and half the lower one's height
// down: text drawn over text, not the ascent of one line reaching the descent of the line above.
inline std::vector<std::string> overprinted_words(const std::vector<PlacedWord>& words) {
    constexpr double kSliver = 0.3;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t k = i + 1; k < words.size(); ++k) {
            const auto& a = words[i].box;
            const auto& b = words[k].box;
            const double across = std::min(a[2], b[2]) - std::max(a[0], b[0]);
            const double down = std::min(a[3], b[3]) - std::max(a[1], b[1]);
            const double lower = std::min(a[3] - a[1], b[3] - b[1]);
            if (across > kSliver && down > lower / 2)
                out.push_back(words[i].text + " | " + words[k].text);
        }
    }
    return out;
}

// Pixels that differ outside the boxes (page space, a little grown), drawn at 72 dpi.
inline std::size_t pixels_changed_outside(const Picture& a, const Picture& b,
                                          const std::vector<std::array<double, 4>>& boxes) {
    if (a.width != b.width || a.height != b.height)
        return std::size_t(a.width) * a.height + 1;
    std::size_t outside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs |= a.at(x, y)[c] != b.at(x, y)[c];
            if (!differs)
                continue;
            const double px = x + 0.5, py = a.height - y - 0.5;
            const bool inside = std::ranges::any_of(boxes, [&](const std::array<double, 4>& r) {
                return px >= r[0] - 2 && px <= r[2] + 2 && py >= r[1] - 2 && py <= r[3] + 2;
            });
            outside += inside ? 0 : 1;
        }
    }
    return outside;
}

}  // namespace folionix::edit::testing
