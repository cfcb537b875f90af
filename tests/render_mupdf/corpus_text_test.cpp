// Page text against pdftotext: the words we extract should be the words it extracts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "corpus.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::render {
namespace {

using namespace testing;

std::map<std::string, int> words_of(const std::string& text) {
    std::map<std::string, int> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) ++words[w];
    return words;
}

// Shared words over the larger of the two word counts.
double agreement(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
    int shared = 0, na = 0, nb = 0;
    for (const auto& [w, n] : a) {
        na += n;
        auto it = b.find(w);
        if (it != b.end()) shared += std::min(n, it->second);
    }
    for (const auto& [w, n] : b) nb += n;
    return std::max(na, nb) == 0 ? 1.0 : static_cast<double>(shared) / std::max(na, nb);
}

TEST(CorpusText, WordsAgreeWithPdftotext) {
    // The first two pages of every text-bearing file, and a spread of the large document.
    double sum = 0;
    int counted = 0;
    for (const CorpusFile& f : corpus_files()) {
        if (f.pages == 0 || f.pages > 200 || f.path.starts_with("damaged/") ||
            f.path.starts_with("encrypted/") || f.path.starts_with("signatures/")) {
            continue;
        }
        RenderSettings settings;
        if (f.password) settings.password = std::make_shared<const std::string>(*f.password);
        PdfContext context(mupdf::mupdf_engine(), read_bytes(corpus_dir + f.path), settings);
        std::vector<std::size_t> pages{0, 1};
        if (f.pages > 100) pages = {0, 10, 35, 60, 85, 110};
        for (std::size_t p : pages) {
            if (p >= f.pages) continue;
            const std::string pw = f.password ? " -upw " + shell_quote(*f.password) : "";
            const std::string theirs =
                run_command("pdftotext -q -layout -f " + std::to_string(p + 1) + " -l " +
                            std::to_string(p + 1) + pw + " " + shell_quote(corpus_dir + f.path) +
                            " - 2>/dev/null");
            const auto their_words = words_of(theirs);
            int n = 0;
            for (const auto& [w, c] : their_words) n += c;
            if (n < 10) continue;  // pages without real text
            auto text = context.extract_text(p, {});
            ASSERT_TRUE(text.has_value()) << f.path << ": " << text.error();
            const double a =
                agreement(words_of(text->text_range(0, text->chars.size())), their_words);
            if (a < 0.8) std::printf("%s page %zu: %.2f\n", f.path.c_str(), p + 1, a);
            sum += a;
            ++counted;
        }
    }
    ASSERT_GT(counted, 40);
    const double average = sum / counted;
    std::printf("word agreement with pdftotext: %.3f over %d pages\n", average, counted);
    EXPECT_GE(average, 0.95);
}

}  // namespace
}  // namespace folionix::render
