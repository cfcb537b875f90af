// Page text against pdftotext: the words we extract should be the words it extracts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "corpus.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace testing;

// Runs of letters and digits (any non-ASCII byte counts as a letter): both tools agree on
// these, while punctuation spacing next to subscripts and brackets differs by layout.
std::map<std::string, int> words_of(const std::string& raw) {
    // Ligature characters are spelt out, as pdftotext does.
    std::string text = raw;
    for (const auto& [lig, letters] :
         std::vector<std::pair<std::string, std::string>>{{"\uFB00", "ff"},
                                                          {"\uFB01", "fi"},
                                                          {"\uFB02", "fl"},
                                                          {"\uFB03", "ffi"},
                                                          {"\uFB04", "ffl"}}) {
        for (std::size_t at; (at = text.find(lig)) != std::string::npos;) {
            text.replace(at, lig.size(), letters);
        }
    }
    std::map<std::string, int> words;
    std::string w;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || std::isalnum(c)) {
            w += ch;
        } else if (!w.empty()) {
            ++words[w];
            w.clear();
        }
    }
    if (!w.empty())
        ++words[w];
    return words;
}

// The letters and digits of the words, one entry per character: tells a disagreement about
// where words end from one about what the page says.
std::map<std::string, int> characters_of(const std::map<std::string, int>& words) {
    std::map<std::string, int> chars;
    for (const auto& [w, n] : words) {
        for (std::size_t k = 0; k < w.size();) {
            const auto lead = static_cast<unsigned char>(w[k]);
            const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            chars[w.substr(k, len)] += n;
            k += len;
        }
    }
    return chars;
}

// Shared words over the larger of the two word counts.
double agreement(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
    int shared = 0, na = 0, nb = 0;
    for (const auto& [w, n] : a) {
        na += n;
        auto it = b.find(w);
        if (it != b.end())
            shared += std::min(n, it->second);
    }
    for (const auto& [w, n] : b)
        nb += n;
    return std::max(na, nb) == 0 ? 1.0 : static_cast<double>(shared) / std::max(na, nb);
}

TEST(CorpusText, WordsAgreeWithPdftotext) {
    FOLIONIX_REQUIRE_CORPUS();
    // The first two pages of every text-bearing file, and a spread of the large document.
    // Forms are left out: pdftotext shows the values of fields that have no appearance (list
    // box options, choice values), where page text reads only the appearances a field has.
    double sum = 0;
    double char_sum = 0;
    int counted = 0;
    for (const CorpusFile& f : corpus_files()) {
        if (f.pages == 0 || f.pages > 200 || f.path.starts_with("forms/")) {
            continue;
        }
        RenderSettings settings;
        if (f.password)
            settings.password = std::make_shared<const std::string>(*f.password);
        PdfContext context(mupdf::mupdf_engine(), read_bytes(corpus_dir + f.path), settings);
        std::vector<std::size_t> pages{0, 1};
        if (f.pages > 100) {
            pages.clear();
            for (std::size_t p = 0; p < f.pages; p += 5)
                pages.push_back(p);
        }
        for (std::size_t p : pages) {
            if (p >= f.pages)
                continue;
            const std::string pw = f.password ? " -upw " + shell_quote(*f.password) : "";
            const std::string theirs =
                command_output("pdftotext -q -layout -f " + std::to_string(p + 1) + " -l " +
                               std::to_string(p + 1) + pw + " " + shell_quote(corpus_dir + f.path) +
                               " - 2>/dev/null");
            const auto their_words = words_of(theirs);
            int n = 0;
            for (const auto& [w, c] : their_words)
                n += c;
            if (n < 10)
                continue;  // pages without real text
            auto text = context.extract_text(p, {});
            ASSERT_TRUE(text.has_value()) << f.path << ": " << text.error();
            const auto our_words = words_of(text->text_range(0, text->chars.size()));
            const double a = agreement(our_words, their_words);
            const double c = agreement(characters_of(our_words), characters_of(their_words));
            if (a < 0.8)
                std::printf("%s page %zu: words %.2f, characters %.2f\n", f.path.c_str(), p + 1, a,
                            c);
            sum += a;
            char_sum += c;
            ++counted;
        }
    }
    ASSERT_GT(counted, 60);
    const double average = sum / counted;
    const double char_average = char_sum / counted;
    std::printf("agreement with pdftotext over %d pages: words %.3f, characters %.3f\n", counted,
                average, char_average);
    // Measured over 70 pages: words 0.951, characters 0.994 (words about 0.969 without the two
    // scanned pages of indirect-rotation.pdf). The characters agree; what differs is mostly
    // where words end, and there pdftotext follows other rules than ours:
    // - it starts a new word at every change of font or size, so "f" and its superscript "−1",
    //   or "x" and its subscript "1", are two words; we join glyphs that touch;
    // - a line of two items never gets a space from us (the one gap is its own threshold), nor
    //   does a row of evenly spaced items (matrix rows "0 1", axis labels "−1 0 1 2");
    // - on scanned pages with an invisible text layer it splits words whose letters the OCR
    //   placed with uneven gaps ("A m e r i c a n"), where we keep the word whole (the two
    //   pages of indirect-rotation.pdf alone: words 0.45 and 0.25, characters 1.00);
    // - slanted text (a sheared text matrix) has boxes wider than the advance, which close the
    //   word gaps of letter-spaced headings ("CHAPTER1");
    // - it composes spacing accents with their letter ("ń" for "n´") and maps several symbols
    //   of TeX math fonts to ASCII letters ("k" for "∥", "h"/"i" for "⟨"/"⟩", "0" for "′",
    //   "%" for "ϱ"), which is where the characters differ.
    EXPECT_GE(average, 0.93);
    EXPECT_GE(char_average, 0.98);
}

}  // namespace
}  // namespace folionix::render
