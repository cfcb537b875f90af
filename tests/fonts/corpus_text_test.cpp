// The Unicode text that ToUnicode maps give for the shown strings of the corpus pages agrees with
// what pdftotext extracts from the same pages, character for character (as multisets, since the
// two order text differently).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "content/parse.hpp"
#include "corpus_walk.hpp"
#include "cos/document.hpp"
#include "cos/utf8.hpp"
#include "fonts/pdf_font.hpp"
#include "pages/page.hpp"
#include "support/command_output.hpp"

namespace folionix::fonts {
namespace {

using folionix::testing::command_output;

// Adds the text's code points to counts without clearing it first. Decoding moves on by the length
// of each UTF-8 step, so "é" is counted once and not as two bytes.
void count_chars(std::string_view text, std::map<char32_t, long>& counts) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        // Spaces, tabs, line breaks and no-break spaces depend on how a tool lays text out, and
        // U+FFFD stands for text that couldn't be read, so none of them take part in the
        // comparison. "A b" adds one A and one b.
        if (c > U' ' && c != 0xA0 && c != 0xFFFD) ++counts[c];
    }
}

// The text of the page's shown strings in fonts that have a ToUnicode map; false when the page
// shows text in a font without one (then the comparison means nothing).
bool page_text(const cos::Document& doc, const cos::Dictionary& page, std::string& text) {
    // A page without resources or fonts leaves this empty. Tf operators are then ignored, no font
    // is ever set, and the text stays empty, which makes the caller pass over the page.
    const auto resources = page.get("Resources") ? doc.resolve_dict(*page.get("Resources")) : std::nullopt;
    const auto fonts = resources && resources->get("Font") ? doc.resolve_dict(*resources->get("Font"))
                                                            : std::nullopt;
    std::vector<cos::Bytes> streams;
    if (const cos::Object* contents = page.get("Contents")) {
        const cos::SharedObject c = doc.resolve(*contents);
        std::vector<cos::Object> parts;
        // Contents may be one stream or an array of them. The single one is put in as the
        // unresolved object, so that the loop below resolves both forms alike. The shared object c
        // has to stay alive while the array pointer is in use.
        if (const cos::Array* a = c->as_array()) parts = *a; else parts.push_back(*contents);
        for (const cos::Object& part : parts) {
            const cos::SharedObject s = doc.resolve(part);
            if (const cos::Stream* stream = s->as_stream()) {
                // A stream that fails to decode is left out and the others still count.
                if (auto bytes = stream->decode(64u << 20)) streams.push_back(std::move(*bytes));
            }
        }
    }
    // The streams of a page form one content program, so they are parsed together and a font set
    // in one holds in the next. The space between them keeps a number ending one stream from
    // running into a number starting the next: "10" and "20" must not become "1020".
    cos::Bytes joined;
    for (const auto& s : streams) {
        joined.insert(joined.end(), s.begin(), s.end());
        joined.push_back(' ');
    }
    // Fonts by resource name, loaded once per page. The current font is a pointer into this map,
    // which stays valid because inserting into a std::map doesn't move the elements it already
    // has.
    std::map<std::string, PdfFont> loaded;
    const PdfFont* font = nullptr;
    bool usable = true;
    // Appends one shown string's text in the current font. An operand that is no string, or a
    // string shown before any Tf, adds nothing.
    const auto show = [&](const cos::Object& operand) {
        const cos::String* s = operand.as_string();
        if (!s || !font) return;
        // One string in a font with an empty map spoils the whole page, whatever text was gathered
        // before it.
        if (font->unicode.entries.empty() && font->unicode.overrides.empty()) {
            usable = false;
            return;
        }
        for (const ShownCode& code : font->split_codes(s->bytes)) {
            text += font->code_text(code.code).value_or("");
        }
        // Keeps the strings apart in the text; count_chars drops the space again.
        text += ' ';
    };
    for (const content::Operation& op : content::parse(joined).operations) {
        if (op.op == "Tf" && !op.operands.empty() && fonts) {
            const auto name = op.operands[0].as_name();
            if (!name) continue;
            auto it = loaded.find(std::string(*name));
            if (it == loaded.end()) {
                const cos::Object* ref = fonts->get(*name);
                auto f = ref ? load_document_font(doc, *ref) : std::nullopt;
                // A font that is missing or can't be loaded is replaced by the default font, and
                // that is stored under the name too, so the load isn't tried again at the next Tf.
                it = loaded.emplace(std::string(*name), f ? *f : PdfFont::default_font()).first;
            }
            font = &it->second;
        } else if ((op.op == "Tj" || op.op == "'") && !op.operands.empty()) {
            show(op.operands.back());
        } else if (op.op == "\"" && op.operands.size() == 3) {
            // This operator takes word spacing, character spacing and then the string, so the text
            // is the third operand.
            show(op.operands[2]);
        } else if (op.op == "TJ" && !op.operands.empty()) {
            // A TJ array mixes strings with numbers that shift the position; show passes over the
            // numbers.
            if (const cos::Array* a = op.operands[0].as_array()) {
                for (const cos::Object& item : *a) show(item);
            }
        }
    }
    return usable;
}

TEST(CorpusText, ToUnicodeAgreesWithPdftotext) {
    if (!std::filesystem::exists(kCorpus / "fonts") ||
        command_output("command -v pdftotext").empty()) {
        GTEST_SKIP() << "corpus or pdftotext not found";
    }
    long ours_total = 0;
    long agreed = 0;
    for_each_corpus_document(kCorpus, [&](const std::filesystem::path& path,
                                          const cos::Document& doc) {
        const auto pages = pages::catalog_pages(doc);
        // At most the first five pages of a document are compared, as pdftotext is run once for
        // every page that qualifies.
        for (std::size_t i = 0; i < pages.size() && i < 5; ++i) {
            std::string ours;
            if (!page_text(doc, pages[i].dict, ours) || ours.empty()) continue;
            // pdftotext counts pages from 1, so index 0 asks for "-f 1 -l 1". The lone dash sends
            // the text to standard output.
            const std::string theirs =
                command_output("pdftotext -q -f " + std::to_string(i + 1) + " -l " +
                               std::to_string(i + 1) + " '" + path.string() + "' - 2>/dev/null");
            std::map<char32_t, long> a, b;
            count_chars(ours, a);
            count_chars(theirs, b);
            // The size of the multiset intersection: with three a's here and two from pdftotext,
            // ours_total grows by 3 and agreed by 2. Characters that pdftotext alone gives don't
            // lower the rate, since the page may show more than these strings.
            for (const auto& [c, n] : a) {
                ours_total += n;
                agreed += std::min(n, b.count(c) ? b[c] : 0L);
            }
        }
    });
    // Ends the test before the division when there is too little text for a rate to mean anything,
    // zero included.
    ASSERT_GT(ours_total, 1000);
    const double rate = static_cast<double>(agreed) / static_cast<double>(ours_total);
    std::printf("ToUnicode agreement with pdftotext: %ld of %ld characters (%.1f%%)\n", agreed,
                ours_total, 100.0 * rate);
    EXPECT_GT(rate, 0.9);
}

}  // namespace
}  // namespace folionix::fonts
