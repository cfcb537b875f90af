// Typing in body paragraphs of documents from other producers: only what was typed changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "base/ligatures.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/listing_lines.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/visible_edge.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

std::optional<cos::Document> open_producer_file(const std::string& path) {
    return testing::open_pdf_file(path);
}

struct Producer {
    const char* path;
    const char* paragraph;  // how the body paragraph begins
    bool justified;
    Box beside{};  // a floating box the paragraph's lines must stay clear of, when it has one
    bool ideographic = false;  // no spaces between words: the edits are of single characters
};

const Producer kProducers[] = {
    {"tests/data/paragraphs/libreoffice-two-column.pdf", "Small harbours along", true},
    {"tests/data/paragraphs/libreoffice-two-column.pdf", "The log books are", true},
    {"tests/data/paragraphs/groff-justified.pdf", "The committee met", true},
    // Under a heading of the body's size set a little further above it than its line pitch.
    {"tests/data/paragraphs/groff-mm-heading.pdf", "The apple harvest", true},
    {"tests/data/paragraphs/chromium-sidebar.pdf", "The winter was", true},
    // The sidebar's frame, drawn around its text.
    {"tests/data/paragraphs/chromium-sidebar.pdf", "Several members", false, {362, 585, 534, 780}},
    // Justified lines split by links, in two-byte fonts, beside a picture and its caption.
    {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", true,
     {408.75, 611, 539.25, 785}},
    {"tests/data/paragraphs/chromium-picture-beside.pdf", "Beyond the lighthouse", true,
     {408.9, 567, 538.8, 607}},
    // An older Chromium's page: a bare y flip, every line its own text object under a flipped
    // matrix, every glyph placed by a step of its own (the space glyph's widened to justify),
    // in CID TrueType subsets; the second paragraph holds a bold word and a link.
    {"tests/data/paragraphs/skia-glyph-steps.pdf", "Twelve volumes", true},
    {"tests/data/paragraphs/skia-glyph-steps.pdf", "The early volumes", true},
    // The same kind of page with no space glyphs at all: a word gap is only a wider step, the
    // subsets renumber their glyphs and the steps are single floats of whole-pixel advances.
    {"tests/data/paragraphs/skia-word-gaps.pdf", "Every spring the", true},
    {"tests/data/paragraphs/skia-word-gaps.pdf", "The board's engineers", true},
    {"tests/data/paragraphs/skia-word-gaps.pdf", "Skippers who plan", false},
    {"../shared/corpus/fonts/type1-embedded-latex.pdf", "Lorem ipsum", true},
    // TeX's word gaps shrunk below the font's space, written as TJ offsets among few kerns.
    {"tests/data/paragraphs/tex-times-abstract.pdf", "Fast interpreters", true},
    {"tests/data/paragraphs/tex-times-tides.pdf", "The tide tables", true},
    // Sentences that end or start with an italic word: TeX's wider space after them lies
    // where an italic run and a roman one meet.
    {"tests/data/paragraphs/tex-times-sentences.pdf", "The harbour master", true},
    {"tests/data/paragraphs/ghostscript-latex.pdf", "Reading the books", true},
    {"tests/data/paragraphs/ghostscript-latex.pdf", "The harbour master", true},
    // A bold word in a CMBX10 subset that keeps its "fl" ligature glyph and no "f" or "l", in a
    // yellow box Ghostscript paints as a stencil mask.
    {"tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf", "The harbour kitchens", true},
    // Times through dvips in one-glyph strings, its subset giving the space code no width, and
    // a line whose gaps TeX shrank to 0.18 em; the page is one text object, so the paragraph
    // after it goes on in the size the edited lines leave (9.96264, a typed "Z" from a fallback
    // face between).
    {"tests/data/paragraphs/ghostscript-times.pdf", "The registers are", true},
    // A distilled font embedded whole with no width for the letters it doesn't show ("Z"), and
    // a bold serif subset whose name and flags don't tell its kind: the typed letters come
    // from fallback faces.
    {"tests/data/producers/fonts/distilled-widths.pdf", "Quick notes", false},
    {"tests/data/producers/fonts/bold-serif-subset.pdf", "Bold notes", false},
    // Ghostscript from groff's PostScript: a word gap beside a comma or a kerned pair is written
    // as character spacing over the two glyphs around it, and a line starts with a kern as Tc.
    {"tests/data/producers/caret/ghostscript-groff.pdf", "The lock keeper", true},
    {"tests/data/producers/caret/groff-ps2pdf.pdf", "The harbour at", true},
    // The same through the -ms macros: two such pairs in one TJ, the offset between them taking
    // the spacing back, and kerns inside words written as space glyphs of negative word spacing.
    {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "Every year, towards", true},
    {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "The harbour at", true},
    // Every glyph its own string with a tightening offset after it, the space glyph too.
    {"tests/data/producers/fonts/office-glyph-offsets.pdf", "Quarterly profitability", false},
    // LaTeX through dvips's bitmap fonts: Type 3 glyphs drawn upside down in their own matrix
    // and set upright by a turned text matrix.
    {"tests/data/paragraphs/tex-dvips-bitmap.pdf", "The harbour at", true},
    // Chinese in a Type 1 subset of a Song (serif) face, justified with its first line indented
    // two characters; the typed characters are not in the subset.
    {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", true, {}, true},
    // A browser's page in Noto Serif with a word in small caps in a middle line: the face's
    // small-cap glyphs, mapped to lower-case letters, in the same subset as its lower case, and
    // the word in a marked span of its own.
    {"tests/data/paragraphs/chromium-small-caps.pdf", "The printing office", true},
    // Japanese from a browser: the serif face as many small Type 3 fonts, some ideographs mapped
    // to Kangxi radicals and read through an ActualText span around their show.
    {"tests/data/paragraphs/chromium-japanese.pdf", "この港の防波堤", true, {}, true},
    // LuaLaTeX with an OpenType face: CFF CID fonts in Identity-H, ligatures, an italic span and
    // a footnote mark closing the first paragraph.
    {"tests/data/paragraphs/lualatex-termes.pdf", "The first fishing", true},
    {"tests/data/paragraphs/lualatex-termes.pdf", "Each spring the", true},
    // The same with Noto Serif and a word in its small-cap glyphs; TeX left the next to last line
    // overfull, 20 pt into the margin, and the line above it 1.6 pt.
    {"tests/data/paragraphs/lualatex-small-caps.pdf", "The printing office", true},
    // Its default Latin Modern, the small caps a font of their own; and C059 loaded by TeX's
    // own font primitive, the last paragraph's second line overfull by 9.4 pt.
    {"tests/data/paragraphs/lualatex-latin-modern.pdf", "The harbour board", true},
    {"tests/data/paragraphs/lualatex-latin-modern.pdf", "When the new", true},
    {"tests/data/paragraphs/lualatex-schoolbook.pdf", "The pilots of", true},
    {"tests/data/paragraphs/lualatex-schoolbook.pdf", "In the winter", true},
    // XeLaTeX's map gives the ffi ligature's glyph as "ﬀ" and "i".
    {"tests/data/paragraphs/xelatex-termes.pdf", "The first fishing", true},
    // cairo through pango-view: a simple TrueType font beside a CID one for the ligatures.
    {"tests/data/paragraphs/cairo-pango.pdf", "The first fishing", true},
    // PostScript justified by widthshow, the TrueType face embedded by Ghostscript as Type 42.
    {"tests/data/paragraphs/ghostscript-type42.pdf", "The first fishing", true},
    {"tests/data/paragraphs/ghostscript-type42.pdf", "Each spring the", true},
    // WeasyPrint: each line one TJ in CID TrueType subsets, a word gap an empty string and an
    // offset before the space glyph and another after it; the last paragraph hyphenated.
    {"tests/data/paragraphs/weasyprint-ferry.pdf", "The ferry across", true},
    {"tests/data/paragraphs/weasyprint-ferry.pdf", "Nobody remembers", true},
    // wkhtmltopdf (Qt): every glyph its own show after a step, the space glyph mapped to a tab.
    {"tests/data/paragraphs/wkhtmltopdf-ferry.pdf", "The ferry across", true},
    {"tests/data/paragraphs/wkhtmltopdf-ferry.pdf", "The harbour master", true},
    {"tests/data/paragraphs/wkhtmltopdf-ferry.pdf", "Nobody remembers", true},
    // ReportLab: a line one string justified by its own word spacing, in the standard Times
    // (not embedded) with an italic word, and in an embedded TrueType subset.
    {"tests/data/paragraphs/reportlab-ledgers.pdf", "The ferry across", true},
    {"tests/data/paragraphs/reportlab-ledgers.pdf", "The harbour master", true},
    {"tests/data/paragraphs/reportlab-ledgers.pdf", "Nobody remembers", true},
    // Prawn (Asciidoctor PDF): a text object a line, its word spacing set before it, kerns as
    // TJ offsets, in simple TrueType subsets with an italic and a bold word.
    {"tests/data/paragraphs/prawn-ferry.pdf", "The ferry across", true},
    {"tests/data/paragraphs/prawn-ferry.pdf", "The harbour master", true},
    {"tests/data/paragraphs/prawn-ferry.pdf", "Nobody remembers", true},
    // Users' files. iLovePDF: every glyph its own string with a tightening offset after it, each
    // line its own marked span and text object.
    {"../shared/corpus/from-users/chrome-text-selection-markedContent.pdf", "Kreate's EBITA",
     false},
    // Chrome 125: each line (and each link in it) tagged P on its own, one glyph a show.
    {"../shared/corpus/from-users/pdfjs_wikipedia.pdf", "The project was created", true},
    // pdfeTeX in Times, word gaps as TJ moves, hyphenated lines.
    {"../shared/corpus/from-users/tracemonkey.pdf", "We present a trace-based", true},
    // LibreOffice Impress: a justified paragraph in a slide's text box, an italic word inside.
    {"tests/data/paragraphs/impress-lighthouse.pdf", "The lighthouse on", true},
    // MuPDF's HTML layout: a whole CFF font as CID Type 0C, each line one TJ, a flipped matrix.
    {"tests/data/paragraphs/mupdf-quay.pdf", "The quay below", true},
    {"tests/data/paragraphs/mupdf-quay.pdf", "The harbour master", true},
    // groff's mom macros through gropdf: the second paragraph indented and hyphenated.
    {"tests/data/paragraphs/groff-mom-breakwater.pdf", "The breakwater at", true},
    {"tests/data/paragraphs/groff-mom-breakwater.pdf", "The work took", true},
    // PDFKit: word gaps as TJ offsets with no space glyphs, each line its own text object.
    {"tests/data/paragraphs/pdfkit-moorings.pdf", "The moorings along", true},
    {"tests/data/paragraphs/pdfkit-moorings.pdf", "The oldest ledgers", true},
    // Apache FOP: each line one TJ under a flipped matrix, the space glyphs inside its strings
    // with an offset after each, in CID TrueType subsets (a bold word, an indented first line)
    // and in the standard Times with an italic word.
    {"tests/data/paragraphs/fop-locks.pdf", "The locks on", true},
    {"tests/data/paragraphs/fop-locks.pdf", "Each keeper wrote", true},
    {"tests/data/paragraphs/fop-locks.pdf", "Walkers who follow", true},
    // ConTeXt MkIV: Latin Modern as CID Type 0C subsets, indented paragraphs, a bold and a
    // slanted word.
    {"tests/data/paragraphs/context-weir.pdf", "The weir below", true},
    {"tests/data/paragraphs/context-weir.pdf", "The miller kept", true},
    {"tests/data/paragraphs/context-weir.pdf", "The mill stopped", true},
    // libharu: each line one text object stretched by word spacing, simple TrueType fonts with
    // no ToUnicode, a bold word shown in its own font inside its line.
    {"tests/data/paragraphs/haru-wharves.pdf", "The wharves along", true},
    {"tests/data/paragraphs/haru-wharves.pdf", "The merchants who", true},
    {"tests/data/paragraphs/haru-wharves.pdf", "Most of the", true},
    // Scribus: justified frames with no indent and no space between paragraphs, a paragraph's end
    // told only by its short last line; a frame spanning the page above two linked columns.
    {"tests/data/paragraphs/scribus-columns.pdf", "The board thanks", true},
    {"tests/data/paragraphs/scribus-columns.pdf", "The north quay", true},
    {"tests/data/paragraphs/scribus-columns.pdf", "The dredger worked", true},
    {"tests/data/paragraphs/scribus-columns.pdf", "The lighthouse keeper", true},
    // Scribus 1.5 itself: one frame of two columns, the second holding whole paragraphs after
    // the one that runs into it.
    {"tests/data/paragraphs/scribus-two-columns.pdf", "When the railway", true},
    {"tests/data/paragraphs/scribus-two-columns.pdf", "The weighhouse was", true},
    {"tests/data/paragraphs/scribus-two-columns.pdf", "The ledger of", true},
    // LibreOffice Impress: a notes page under its slide's picture, the notes' own placeholder
    // (shrunk to fit its box) holding two justified paragraphs with no space between them.
    {"tests/data/paragraphs/impress-notes.pdf", "Speak first", true},
    {"tests/data/paragraphs/impress-notes.pdf", "Then show", true},
    // LuaTeX's font expansion for ConTeXt, chosen glyph by glyph: runs of several horizontal
    // scales in one line, each after a Tm of its own.
    {"tests/data/paragraphs/context-expansion.pdf", "The weir below", true},
    // LuaLaTeX with fontspec and microtype: each line expanded by its own Tm (0.98 to 1.02) and
    // protruded at its edges, in one CID font; a line set again keeps its own scale, and the
    // lines above an edit stay.
    {"tests/data/paragraphs/lualatex-microtype.pdf", "The harbour board met", true},
    {"tests/data/paragraphs/lualatex-microtype.pdf", "When the new breakwater", true},
    // LibreOffice: a drop cap three lines deep, drawn after the lines beside and below it.
    {"tests/data/paragraphs/libreoffice-drop-cap.pdf", "here was once", true},
};

// The edited paragraph's text from the old one, given the words of its second line and where
// that line starts in the text; empty when the edit can't be made there.
using WordEdit = std::function<std::string(const std::string& text, std::size_t line_start,
                                           const std::vector<std::string>& words)>;

std::string insert_word(const std::string& text, std::size_t start,
                        const std::vector<std::string>& words) {
    if (words.size() < 4)
        return {};
    const std::size_t at = text.find(words[2], start) + words[2].size();
    return text.substr(0, at) + " Zebra" + text.substr(at);
}

std::string delete_word(const std::string& text, std::size_t start,
                        const std::vector<std::string>& words) {
    if (words.size() < 4)
        return {};
    const std::size_t at = text.find(" " + words[2] + " ", start);
    return text.substr(0, at) + text.substr(at + words[2].size() + 1);
}

std::string replace_word(const std::string& text, std::size_t start,
                         const std::vector<std::string>& words) {
    if (words.size() < 4)
        return {};
    const std::size_t at = text.find(" " + words[1] + " ", start) + 1;
    return text.substr(0, at) + "stone" + text.substr(at + words[1].size());
}

// The same edits of a line of ideographs, whose characters are its words: the typed ones are
// missing from the page's subset.
constexpr std::string_view kTypedIdeograph = "塔";
constexpr std::string_view kReplacingIdeograph = "井";
// What the table's edits put in, by which the edited paragraph is found again.
constexpr std::string_view kTypedParts[] = {"Zebra", "stone", kTypedIdeograph, kReplacingIdeograph};

// Where the line's `n`th character starts in `text`.
std::size_t nth_character(const std::string& text, std::size_t start, std::size_t n) {
    std::size_t at = start;
    for (std::size_t i = 0; i < n && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

std::string insert_ideograph(const std::string& text, std::size_t start,
                             const std::vector<std::string>&) {
    const std::size_t at = nth_character(text, start, 3);
    return text.substr(0, at) + std::string(kTypedIdeograph) + text.substr(at);
}

std::string delete_ideograph(const std::string& text, std::size_t start,
                             const std::vector<std::string>&) {
    const std::size_t at = nth_character(text, start, 2);
    return text.substr(0, at) + text.substr(nth_character(text, at, 1));
}

std::string replace_ideograph(const std::string& text, std::size_t start,
                              const std::vector<std::string>&) {
    const std::size_t at = nth_character(text, start, 1);
    return text.substr(0, at) + std::string(kReplacingIdeograph) +
           text.substr(nth_character(text, at, 1));
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Words as compared: white space squeezed, a Latin ligature read as its letters (a reader gives
// "ﬁ" where the page maps the glyph to U+FB01, the paragraph's text its letters), and a word
// hyphenated at a line's end read as one (a reflow may bring its halves onto one line, where the
// hyphen stays), the hyphen a hyphen-minus or U+2010.
std::string unhyphenated(const std::string& text) {
    std::string out = testing::squeezed(text);
    for (std::size_t at = 0; (at = out.find("\xEF\xAC", at)) != std::string::npos;) {
        const std::string_view letters = base::ligature_letters(std::string_view(out).substr(at, 3));
        if (letters.empty()) {
            at += 2;
            continue;
        }
        out.replace(at, 3, letters);
        at += letters.size();
    }
    for (const std::string_view hyphen : {"-", "\u2010"}) {
        const std::string broken = std::string(hyphen) + " ";
        for (std::size_t at; (at = out.find(broken)) != std::string::npos;)
            out.erase(at, broken.size());
        for (std::size_t at; (at = out.find(hyphen)) != std::string::npos;)
            out.erase(at, hyphen.size());
    }
    return out;
}

// How many fonts pdffonts lists as not embedded.
std::size_t fonts_not_embedded(const testing::TempFile& file) {
    std::size_t count = 0;
    std::istringstream lines(folionix::testing::command_output("pdffonts " + file.path()));
    std::string line;
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        const std::vector<std::string> columns = split_words(line);
        count += columns.size() >= 5 && columns[columns.size() - 5] == "no" ? 1 : 0;
    }
    return count;
}

std::optional<std::size_t> block_starting(const std::vector<TextBlock>& blocks,
                                          std::string_view start) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].text.starts_with(start))
            return i;
    }
    return std::nullopt;
}

struct PageRuns {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

// The line's words, one space apart.
std::string split_words_joined(std::string_view line) {
    std::string out;
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t end = std::min(line.find(' ', from), line.size());
        if (end > from) {
            if (!out.empty()) out.push_back(' ');
            out += line.substr(from, end - from);
        }
        from = end + 1;
    }
    return out;
}

PageRuns read_runs(const cos::Document& doc) {
    cos::Document scratch = doc.clone();
    EXPECT_TRUE(prepare_page_text(scratch, 0));
    PageRuns out;
    out.runs = collect_text_runs(scratch, 0).value();
    out.blocks = group_text_runs(out.runs, true);
    return out;
}

// The page's paragraph starting with `paragraph`, `old_part` replaced by `new_part` through the
// editing library: the file saved before and after the edit. None (the failure recorded) when the
// file, the paragraph or the edit fails.
struct EditedBytes {
    std::vector<std::uint8_t> before, after;
};
std::optional<EditedBytes> replaced_in_paragraph(const std::string& path, std::string_view paragraph,
                                                 std::string_view old_part,
                                                 std::string_view new_part) {
    auto doc = open_producer_file(path);
    if (!doc) {
        ADD_FAILURE() << "can't open " << path;
        return std::nullopt;
    }
    const PageRuns before = read_runs(*doc);
    const auto index = block_starting(before.blocks, paragraph);
    if (!index) {
        ADD_FAILURE() << "no paragraph starts with " << paragraph;
        return std::nullopt;
    }
    std::string text = before.blocks[*index].text;
    const std::size_t at = text.find(old_part);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the paragraph has no " << old_part;
        return std::nullopt;
    }
    text.replace(at, old_part.size(), new_part);
    EditedBytes out;
    out.before = testing::saved(*doc);
    if (!edit_text_block(*doc, 0, *index, text, TextBlockEdit{})) {
        ADD_FAILURE() << "the edit failed";
        return std::nullopt;
    }
    out.after = testing::saved(*doc);
    return out;
}

TEST(ProducerParagraphs, JustifiedBodiesAreFoundJustified) {
    for (const Producer& producer : kProducers) {
        SCOPED_TRACE(std::string(producer.path) + " " + producer.paragraph);
        auto doc = open_producer_file(producer.path);
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, producer.paragraph);
        ASSERT_TRUE(index);
        const TextBlock& block = page.blocks[*index];
        EXPECT_EQ(detected_alignment(block, page.runs, block.font_size),
                  producer.justified ? ParagraphAlign::Justify : ParagraphAlign::Left);
    }
}

TEST(ProducerParagraphs, TypingChangesOnlyWhatWasTyped) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const std::pair<const char*, WordEdit> word_edits[] = {
        {"insert", insert_word}, {"delete", delete_word}, {"replace", replace_word}};
    const std::pair<const char*, WordEdit> ideograph_edits[] = {
        {"insert", insert_ideograph}, {"delete", delete_ideograph}, {"replace", replace_ideograph}};
    for (const Producer& producer : kProducers) {
        // Ideographs read the same with or without the line breaks between them.
        const auto compared = [&](const std::string& text) {
            std::string out = unhyphenated(text);
            if (producer.ideographic)
                std::erase(out, ' ');
            return out;
        };
        for (const auto& [edit_name, edit] : producer.ideographic ? ideograph_edits : word_edits) {
            SCOPED_TRACE(std::string(producer.path) + " " + producer.paragraph + ": " + edit_name);
            auto doc = open_producer_file(producer.path);
            if (!doc) {
                ADD_FAILURE() << "can't open";
                continue;
            }
            const PageRuns before = read_runs(*doc);
            const auto index = block_starting(before.blocks, producer.paragraph);
            ASSERT_TRUE(index);
            const TextBlock& block = before.blocks[*index];
            ASSERT_GE(block.lines.size(), 3u);
            const std::string second = std::string(block.layout_text.substr(
                block.layout_text.find('\n') + 1,
                block.layout_text.find('\n', block.layout_text.find('\n') + 1) -
                    block.layout_text.find('\n') - 1));
            const std::vector<std::string> words = split_words(second);
            // Found by its first words: its first word alone may stand earlier in the paragraph.
            std::string opening = words.front();
            for (std::size_t i = 1; i < std::min<std::size_t>(words.size(), 3); ++i)
                opening += " " + words[i];
            const std::size_t line_start = block.text.find(opening);
            ASSERT_NE(line_start, std::string::npos) << opening;
            const std::string text = edit(block.text, line_start, words);
            ASSERT_FALSE(text.empty());

            const testing::TempFile old_file(testing::saved(*doc));
            const cos::Bytes old_bytes = testing::saved(*doc);
            // The preview sets its rows by the plan: they must be the lines the commit writes.
            const auto plan = plan_retype(*doc, 0, before.runs, block, text);
            ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
            if (plan) {
                const PageRuns retyped = read_runs(*doc);
                const auto edited = block_starting(retyped.blocks, producer.paragraph);
                ASSERT_TRUE(edited);
                const std::string layout = retyped.blocks[*edited].layout_text;
                std::vector<std::string> written;
                for (std::size_t from = 0; from <= layout.size();) {
                    const std::size_t end = std::min(layout.find('\n', from), layout.size());
                    written.push_back(split_words_joined(layout.substr(from, end - from)));
                    from = end + 1;
                }
                std::vector<std::string> planned;
                for (const PlannedLine& line : plan->lines) planned.push_back(split_words_joined(line.text));
                EXPECT_EQ(written, planned);
            }
            const testing::TempFile new_file(testing::saved(*doc));
            EXPECT_TRUE(testing::qpdf_accepts(new_file));

            // Letters the subset lacks come from an embedded face, never a standard one.
            EXPECT_EQ(fonts_not_embedded(new_file), fonts_not_embedded(old_file));

            // The words read back are the old ones with the one edit.
            const std::string old_words = compared(testing::document_text(old_file));
            const std::string new_words = compared(testing::document_text(new_file));
            const std::string old_para = compared(block.text);
            const std::string new_para = compared(text);
            const std::size_t at = old_words.find(old_para.substr(0, 40));
            ASSERT_NE(at, std::string::npos);
            std::string expected = old_words;
            if (old_words.find(old_para) != std::string::npos)
                expected.replace(old_words.find(old_para), old_para.size(), new_para);
            EXPECT_EQ(new_words, expected);

            // Nothing outside the paragraph's old and new box changes.
            const PageRuns after = read_runs(*doc);
            std::vector<Box> boxes{block.bounds};
            for (const TextBlock& b : after.blocks) {
                if (std::ranges::any_of(kTypedParts, [&](std::string_view typed) {
                        return b.text.find(typed) != std::string::npos;
                    }))
                    boxes.push_back(b.bounds);
            }
            const auto old_pages = testing::poppler_and_mupdf(old_file);
            const auto new_pages = testing::poppler_and_mupdf(new_file);
            for (std::size_t reader = 0; reader < 2; ++reader) {
                SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
                ASSERT_GT(old_pages[reader].width, 0);
                EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], boxes), 0u);
            }

            // The first line, before the edited one, keeps its words where they were.
            const TextRun& first = before.runs[block.lines[0][0]];
            const bool first_kept = std::ranges::any_of(after.runs, [&](const TextRun& r) {
                return r.text == first.text && std::abs(r.origin[0] - first.origin[0]) < 0.5 &&
                       std::abs(r.origin[1] - first.origin[1]) < 0.5 &&
                       std::abs(r.line_extent[2] - first.line_extent[2]) < 0.5;
            });
            EXPECT_TRUE(first_kept) << first.text;

            // A justified paragraph keeps its right edge on every line but the last.
            const auto edited = std::ranges::find_if(after.blocks, [&](const TextBlock& b) {
                return b.text.starts_with(producer.paragraph);
            });
            ASSERT_NE(edited, after.blocks.end());
            EXPECT_EQ(compared(edited->text), compared(text));
            // Lines beside a floating box stay clear of it.
            if (producer.beside[2] > 0) {
                for (const auto& line : edited->lines) {
                    for (const std::size_t i : line) {
                        for (const Box& g : after.runs[i].glyph_boxes) {
                            const bool clear = g[2] <= producer.beside[0] ||
                                               g[3] <= producer.beside[1] ||
                                               g[1] >= producer.beside[3];
                            EXPECT_TRUE(clear) << after.runs[i].text;
                        }
                    }
                }
            }

            if (producer.justified) {
                const auto last_word_end = [](const TextRun& run) {
                    double end = 0;
                    for (const Box& box : run.glyph_boxes)
                        end = std::max(end, box[2]);
                    return end;
                };
                // Where the old full lines meet: from the middle one's end to the furthest of
                // them. A line TeX left overfull runs past that edge into the margin; it may stay
                // so as long as it stays as it was.
                std::vector<double> ends;
                for (std::size_t i = 0; i + 1 < block.lines.size(); ++i)
                    ends.push_back(last_word_end(before.runs[block.lines[i].back()]));
                std::ranges::sort(ends);
                const double middle = ends[ends.size() / 2];
                double furthest = middle;
                for (const double end : ends) {
                    if (end < middle + 0.25 * block.font_size)
                        furthest = std::max(furthest, end);
                }
                const auto line_text = [](const TextBlock& b, const std::vector<TextRun>& runs,
                                          std::size_t i) {
                    std::string text;
                    for (const std::size_t r : b.lines[i]) text += runs[r].text;
                    return text;
                };
                for (std::size_t i = 0; i + 1 < edited->lines.size(); ++i) {
                    const double end = last_word_end(after.runs[edited->lines[i].back()]);
                    const std::string now = line_text(*edited, after.runs, i);
                    bool kept = false;
                    for (std::size_t j = 0; j < block.lines.size(); ++j) {
                        kept |= line_text(block, before.runs, j) == now &&
                                std::abs(last_word_end(before.runs[block.lines[j].back()]) - end) < 0.5;
                    }
                    EXPECT_TRUE(kept || (end > middle - 1.0 && end < furthest + 1.0))
                        << "line " << i << " ends at " << end << ", the edge at " << middle
                        << " to " << furthest;
                }
            }
        }
    }
}

// The page's text after an edited paragraph, in the paragraph's text object, is placed again by
// the moves that placed it, not by one rounded matrix, and in its own state: no glyph of it tips
// into the next pixel (poppler drew the "i" of the next paragraph's "it" a pixel left after the
// italic word was replaced).
TEST(ProducerParagraphs, TheTextAfterAnEditKeepsItsPixels) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"tests/data/paragraphs/tex-dvips-bitmap.pdf", "The harbour at", "its trade in", "its stone in"},
        {"tests/data/paragraphs/tex-dvips-bitmap.pdf", "The harbour at", "trade in timber", "trade timber"},
        // The state the next paragraph is shown in is written again as the page had it: its
        // size of 9.96264 rounded to 9.9626 moved its glyphs a fraction of a pixel.
        {"tests/data/paragraphs/ghostscript-latex-1.3.pdf", "The harbour at", "grain kept",
         "grain and depth kept"},
        // The listing's lines below each move down a line with their ': the moves of the lines
        // the edit takes out stay, or the rest of the page went up two lines.
        {"tests/data/paragraphs/enscript-tides.pdf", "/* Tide table", "heights. */", "heights."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.to);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        std::string text = block.text;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_NE(testing::squeezed(testing::document_text(new_file)).find(c.to), std::string::npos);
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], {block.bounds}), 0u);
        }
    }
}

// pdfTeX's bitmap fonts name their glyphs by code and carry no ToUnicode map; in TeX's OT1
// encoding codes 11 to 15 are the ligatures ff, fi, fl, ffi and ffl. They read as their letters
// and are written back as the same glyphs (pdftotext, which drops them, reads the page as
// before but for the edit); a glyph that can't be read (an accent TeX sets over its letter)
// makes the edit fail rather than lose it.
TEST(ProducerParagraphs, TeXBitmapLigaturesReadAsTheirLetters) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "tests/data/paragraphs/tex-pk-ligatures.pdf";
    struct Case {
        const char* from;
        const char* to;
        // As pdftotext reads it: the codes of ff, fi and fl as spaces, of ffi and ffl as the
        // control characters of their numbers.
        const char* pdftotext_from;
        const char* pdftotext_to;
    };
    const Case cases[] = {
        {"first ferry", "first ferry and depth", " rst ferry", " rst ferry and depth"},
        {"the official landing", "the landing", "the o\x0E" "cial landing", "the landing"},
        {"official landing", "official quay", "o\x0E" "cial landing", "o\x0E" "cial quay"},
        {"fluffy clouds", "fluffy white clouds", " u y clouds", " u y white clouds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "The first ferry left the official");
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        EXPECT_NE(block.text.find("flags flying off the stiff"), std::string::npos) << block.text;
        std::string text = block.text;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        const PageRuns after = read_runs(*doc);
        const auto edited = block_starting(after.blocks, "The first ferry");
        ASSERT_TRUE(edited);
        EXPECT_EQ(testing::squeezed(after.blocks[*edited].text), testing::squeezed(text));
        std::string expected = testing::squeezed(testing::document_text(old_file));
        const std::string from = testing::squeezed(c.pdftotext_from);
        ASSERT_NE(expected.find(from), std::string::npos);
        expected.replace(expected.find(from), from.size(), testing::squeezed(c.pdftotext_to));
        EXPECT_EQ(testing::squeezed(testing::document_text(new_file)), expected);

        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], {block.bounds}), 0u);
        }
    }

    auto doc = open_producer_file(path);
    ASSERT_TRUE(doc);
    const PageRuns page = read_runs(*doc);
    const auto accented = block_starting(page.blocks, "The last paragraph");
    ASSERT_TRUE(accented);
    const cos::Bytes old_bytes = testing::saved(*doc);
    const auto refused = edit_text_block(*doc, 0, *accented,
                                         page.blocks[*accented].text + " Zebra", TextBlockEdit{});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("glyphs"), std::string::npos);
    EXPECT_EQ(testing::saved(*doc), old_bytes);
}

// dvips draws its bitmap glyphs upside down in their own matrix and turns the text matrix over:
// the lines' boxes still stand on their baselines and reach up their letters' height, as the
// paragraph's box, its hit area and the cover of its preview must.
TEST(ProducerParagraphs, TurnedBitmapGlyphsStandAboveTheirBaseline) {
    auto doc = open_producer_file("tests/data/paragraphs/tex-dvips-bitmap.pdf");
    ASSERT_TRUE(doc);
    const PageRuns page = read_runs(*doc);
    const auto index = block_starting(page.blocks, "The harbour at");
    ASSERT_TRUE(index);
    for (const std::size_t r : page.blocks[*index].runs) {
        const TextRun& run = page.runs[r];
        SCOPED_TRACE(run.text);
        EXPECT_GT(run.bounds[3] - run.origin[1], 0.6 * run.font_size);
        EXPECT_LT(run.bounds[1], run.origin[1]);
        EXPECT_GT(run.bounds[1], run.origin[1] - 0.4 * run.font_size);
    }
}

// Each paragraph reads with the words pdftotext finds, however the producer wrote its word gaps:
// TeX shrank them below the font's space and wrote them as TJ offsets, on lines where they
// outnumber the kerns; Ghostscript wrote some of groff's as character spacing over the two or
// three glyphs around them (two pairs sharing a TJ too), and kerned inside words with a space
// glyph whose word spacing takes its width back.
TEST(ProducerParagraphs, WordGapsReadAsSpaces) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const std::pair<const char*, const char*> paragraphs[] = {
        {"tests/data/paragraphs/tex-times-abstract.pdf", "Fast interpreters"},
        {"tests/data/paragraphs/tex-times-abstract.pdf", "D.3.4"},
        {"tests/data/producers/caret/groff-ps2pdf.pdf", "The harbour at"},
        {"tests/data/producers/caret/ghostscript-groff.pdf", "The lock keeper"},
        {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "Every year, towards"},
        {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "The harbour at"},
        {"tests/data/paragraphs/ghostscript-times.pdf", "The registers are"},
    };
    for (const auto& [path, start] : paragraphs) {
        SCOPED_TRACE(path);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const std::string words = unhyphenated(
            folionix::testing::command_output(std::string("pdftotext -q ") + path + " -"));
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, start);
        ASSERT_TRUE(index) << start;
        const std::string text = unhyphenated(page.blocks[*index].text);
        EXPECT_NE(words.find(text), std::string::npos) << text;
    }
}

// pdffonts' rows of fonts the file has and `old` hasn't, by name: {name, emb, sub}.
std::vector<std::array<std::string, 3>> added_fonts(const testing::TempFile& old,
                                                    const testing::TempFile& file) {
    const auto rows = [](const testing::TempFile& f) {
        std::vector<std::array<std::string, 3>> out;
        std::istringstream lines(folionix::testing::command_output("pdffonts " + f.path()));
        std::string line;
        for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
        }
        while (std::getline(lines, line)) {
            const std::vector<std::string> w = split_words(line);
            if (w.size() >= 6)
                out.push_back({w.front(), w[w.size() - 5], w[w.size() - 4]});
        }
        return out;
    };
    const auto before = rows(old);
    std::vector<std::array<std::string, 3>> added;
    for (const auto& row : rows(file)) {
        if (std::ranges::none_of(before, [&](const auto& b) { return b[0] == row[0]; }))
            added.push_back(row);
    }
    return added;
}

// A letter the paragraph's subset lacks, typed where the paragraph is set again in its own font
// and a fallback face: the face goes in as a subset of the paragraph's letters, a few kilobytes
// where the whole face is hundreds, and every reader draws and reads the typed word in it.
TEST(ProducerParagraphs, ALetterTheFontLacksComesFromASubsetOfAFallbackFace) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* after;  // the word the typed one follows
        bool serif = false;  // the page's face is a serif one its name alone tells
        const char* face = nullptr;  // the installed face of the page's family, when there is one
    };
    const Case cases[] = {
        {"tests/data/paragraphs/ghostscript-latex.pdf", "Reading the books", "notices"},
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", "railway"},
        // An OpenType serif whose descriptor says nothing of serifs: a serif face, not a sans.
        {"tests/data/paragraphs/lualatex-termes.pdf", "Each spring the", "silt", true},
        {"tests/data/paragraphs/xelatex-termes.pdf", "Each spring the", "silt", true},
        // WeasyPrint writes the family's words with hyphens: "DejaVu-Serif", "DejaVu-Serif-Italic".
        {"tests/data/paragraphs/weasyprint-ferry.pdf", "The ferry across", "chalk", true,
         "DejaVuSerif"},
        {"tests/data/paragraphs/wkhtmltopdf-ferry.pdf", "The ferry across", "chalk", true,
         "DejaVuSerif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.after);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + std::strlen(c.after), " Zebra");
        const testing::TempFile old_file(testing::saved(*doc));
        const auto edited = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        ASSERT_TRUE(edited) << edited.error().to_string();
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));

        const auto added = added_fonts(old_file, file);
        ASSERT_FALSE(added.empty());
        static const std::regex tagged("[A-Z]{6}\\+.+");
        for (const auto& [name, embedded, subset] : added) {
            EXPECT_TRUE(std::regex_match(name, tagged)) << name;
            EXPECT_EQ(embedded, "yes") << name;
            EXPECT_EQ(subset, "yes") << name;
        }
        EXPECT_LT(std::filesystem::file_size(file.path()),
                  std::filesystem::file_size(old_file.path()) + 40000);

        EXPECT_NE(testing::squeezed(testing::document_text(file))
                      .find(std::string(c.after) + " Zebra"),
                  std::string::npos);
        // MuPDF draws the typed "Z" with the added face itself, not a substitute of its own.
        const std::string face = added.front()[0].substr(7);
        if (c.serif) {
            EXPECT_EQ(face.find("Sans"), std::string::npos) << face;
        }
        if (c.face) {
            EXPECT_TRUE(face.starts_with(c.face)) << face;
        }
        const std::string stext = folionix::testing::command_output(
            "mutool draw -q -F stext -o - " + file.path() + " 1 2>/dev/null");
        bool z_in_face = false;
        for (std::size_t at = stext.find("<font name=\"" + face + "\""); at != std::string::npos;
             at = stext.find("<font name=\"" + face + "\"", at + 1)) {
            const std::size_t end = stext.find("</font>", at);
            z_in_face |= stext.substr(at, end - at).find("c=\"Z\"") != std::string::npos;
        }
        EXPECT_TRUE(z_in_face) << face;
        const auto words = testing::placed_words(file);
        const auto zebra =
            std::ranges::find(words, std::string("Zebra"), &testing::PlacedWord::text);
        ASSERT_NE(zebra, words.end());
        const auto pages = testing::render_pages(file, 1);
        ASSERT_FALSE(pages.empty());
        const double height = pages[0].height * 72.0 / testing::kRenderDpi;
        EXPECT_TRUE(testing::has_ink(pages[0], zebra->box[0], height - zebra->box[3],
                                     zebra->box[2], height - zebra->box[1]));
    }
}

// A ligature is as many caret steps as it has letters: Backspace pressed once per character
// of a word drawn with an fi or fl glyph takes that word and nothing before it, whether the page
// maps the glyph to its letters or only names it.
TEST(ProducerParagraphs, BackspaceTakesALigatureLetterByLetter) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const char* path : {"tests/data/paragraphs/tex-times-abstract.pdf",
                             "tests/data/paragraphs/tex-times-glyph-names.pdf"}) {
        for (const std::string word : {" first", " flavor", " finds"}) {
            SCOPED_TRACE(std::string(path) + ":" + word);
            auto doc = open_producer_file(path);
            ASSERT_TRUE(doc);
            const PageRuns before = read_runs(*doc);
            const auto index = block_starting(before.blocks, "Fast interpreters");
            ASSERT_TRUE(index);
            std::string text = before.blocks[*index].text;
            const std::size_t end = text.find(word);
            ASSERT_NE(end, std::string::npos) << text;
            // Backspace from the word's end, one character a press.
            std::size_t caret = end + word.size();
            for (std::size_t press = 0; press < word.size(); ++press) {
                std::size_t from = caret - 1;
                while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
                text.erase(from, caret - from);
                caret = from;
            }
            EXPECT_EQ(caret, end);
            const testing::TempFile old_file(testing::saved(*doc));
            ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
            const testing::TempFile new_file(testing::saved(*doc));
            EXPECT_TRUE(testing::qpdf_accepts(new_file));
            std::string expected = unhyphenated(testing::document_text(old_file));
            const std::size_t at = expected.find(word + " ");
            ASSERT_NE(at, std::string::npos);
            expected.erase(at, word.size());
            EXPECT_EQ(unhyphenated(testing::document_text(new_file)), expected);
        }
    }
}

// A one-line heading beside a picture has no measure of its own: typing makes it wrap short of
// the picture, as it would short of text there, instead of running over it.
TEST(ProducerParagraphs, AGrowingLineWrapsShortOfAPictureBesideIt) {
    auto doc = open_producer_file("tests/data/paragraphs/chromium-picture-beside.pdf");
    ASSERT_TRUE(doc);
    const Box picture{408.75, 611, 539.25, 785};
    const PageRuns before = read_runs(*doc);
    const auto index = block_starting(before.blocks, "A walk along the old harbour");
    ASSERT_TRUE(index);
    ASSERT_EQ(before.blocks[*index].lines.size(), 1u);
    const std::string typed = before.blocks[*index].text + " by the quay and the fish market";
    ASSERT_TRUE(edit_text_block(*doc, 0, *index, typed, TextBlockEdit{}));
    const PageRuns after = read_runs(*doc);
    std::string words;
    for (const TextRun& run : after.runs) {
        for (const Box& g : run.glyph_boxes) {
            const bool over = g[2] > picture[0] && g[0] < picture[2] && g[3] > picture[1] &&
                              g[1] < picture[3];
            EXPECT_FALSE(over) << run.text;
        }
    }
    if (testing::have_tools()) {
        const testing::TempFile saved(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(saved));
        // The wrapped words go on below (into the paragraph under it, which the window asks
        // about first), so only their lines' beginnings read in order.
        const std::string text = testing::squeezed(testing::document_text(saved));
        EXPECT_NE(text.find("old harbour by the"), std::string::npos) << text;
        EXPECT_NE(text.find("market"), std::string::npos) << text;
    }
}

// A browser paragraph flows around a floated box of text: a word typed into one of its short
// lines pushes words down short of the box, as the browser broke them, instead of running over it.
TEST(ProducerParagraphs, TypingBesideAFloatedBoxWrapsShortOfIt) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    auto doc = open_producer_file("tests/data/paragraphs/chromium-float-box.pdf");
    ASSERT_TRUE(doc);
    const PageRuns before = read_runs(*doc);
    const auto index = block_starting(before.blocks, "The ferries that cross");
    ASSERT_TRUE(index);
    std::string text = before.blocks[*index].text;
    const std::size_t at = text.find("century, yet");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + std::string("century, yet").size(), " Zebra");
    ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
    const testing::TempFile saved(testing::saved(*doc));
    EXPECT_TRUE(testing::qpdf_accepts(saved));
    const auto overprinted = testing::overprinted_words(testing::placed_words(saved));
    EXPECT_TRUE(overprinted.empty()) << overprinted.front();
    EXPECT_NE(testing::squeezed(testing::document_text(saved)).find("century, yet Zebra the"),
              std::string::npos);
}

// A paragraph that grows takes the room below it line by line at its own pitch, and the plan
// says when the new lines would reach the text below.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}
// A word typed into a line of a paragraph from another producer: the lines above it keep their
// text and their place, the edited line its leading spaces, and a word the page hyphenated that
// the typing carries down comes together whole.
TEST(ProducerParagraphs, TypingLeavesTheLinesAboveAlone) {
    struct Case {
        const char* path;
        const char* paragraph;  // how it begins
        const char* after;      // the word " Zebra" is typed after
        const char* edited;     // how the edited line then reads on the page
        const char* joined;     // a word the reflow brings together, if any
        bool justified;         // its lines but the last reach the right edge
    };
    const Case cases[] = {
        // pdfTeX: word spaces as TJ offsets; the typing carries "sim-" down into "pler".
        {"tests/data/producers/caret/tex-two-column.pdf", "When a fast", "generalized",
         "load, which makes their generalized Zebra optimisation", "simpler", true},
        // Italic words on the line: the paragraph is set again from that line, not its first,
        // and the word spaces stay the roman font's own, squeezed as TeX squeezes them.
        {"tests/data/producers/caret/tex-two-column.pdf", "Small machines", "approach",
         "is large. The mixed-mode approach Zebra compiles a few", "", true},
        // Only the "Z" the subset lacks comes from another face; "ebra" in the page's narrower
        // face leaves room for "old".
        {"tests/data/producers/caret/tex-double-spaced.pdf", "The survey", "banks",
         "meadows along its banks Zebra were too wet to cross on foot. Our first task was to mark "
         "the old",
         "", true},
        // pdfTeX in Times: word gaps shrunk below the space on a line with few kerns.
        {"tests/data/paragraphs/tex-times-abstract.pdf", "Fast interpreters", "second",
         "speed without a second Zebra implementation", "", true},
        // LuaTeX's font expansion chosen glyph by glyph: pieces of a line under matrices of
        // several widths; the line above stays, its pieces in their own widths.
        {"tests/data/paragraphs/context-expansion.pdf", "The weir below", "masons",
         "river ran so low that the masons Zebra could walk across its bed, and", "", true},
        // Enscript through Ghostscript: each line starts itself with ', indented by a space.
        {"tests/data/producers/caret/enscript-listing.pdf", "* The table", "constants",
         " * The table of constants Zebra comes from the harbour books; each entry gives the", "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        std::string text = block.text;
        const std::size_t at = text.find(c.after) + std::string_view(c.after).size();
        text.insert(at, " Zebra");
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));

        const PageRuns after = read_runs(*doc);
        const auto edited = block_starting(after.blocks, c.paragraph);
        ASSERT_TRUE(edited);
        const TextBlock& now = after.blocks[*edited];
        const std::vector<std::string> old_lines = split_lines(block.layout_text);
        const std::vector<std::string> new_lines = split_lines(now.layout_text);
        // The line holding the typed word, and every line above it as it was, where it was.
        std::size_t k = 0;
        while (k < new_lines.size() && new_lines[k].find("Zebra") == std::string::npos) ++k;
        ASSERT_LT(k, new_lines.size());
        EXPECT_EQ(new_lines[k], c.edited);
        ASSERT_LE(k, old_lines.size());
        for (std::size_t line = 0; line < k; ++line) {
            EXPECT_EQ(new_lines[line], old_lines[line]);
            const TextRun& was = before.runs[block.lines[line].front()];
            const TextRun& is = after.runs[now.lines[line].front()];
            EXPECT_NEAR(is.origin[0], was.origin[0], 0.5) << line;
            EXPECT_NEAR(is.origin[1], was.origin[1], 0.5) << line;
            EXPECT_NEAR(is.bounds[2], was.bounds[2], 0.5) << line;
        }
        for (std::size_t line = k; line < now.lines.size(); ++line) {
            for (const std::size_t r : now.lines[line]) {
                const std::string& run_text = after.runs[r].text;
                EXPECT_NE(run_text.find_first_not_of(' '), std::string::npos)
                    << "a space drawn in a font of its own on line " << line;
            }
            if (c.justified && line + 1 < now.lines.size()) {
                EXPECT_NEAR(after.runs[now.lines[line].back()].bounds[2], block.bounds[2], 1.0)
                    << new_lines[line];
            }
        }
        if (*c.joined) {
            EXPECT_NE(now.text.find(c.joined), std::string::npos) << now.layout_text;
            EXPECT_EQ(now.layout_text.find(std::string(c.joined).insert(3, "-")), std::string::npos);
        }
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));
    }
}

// A word deleted, replaced or typed inside a line: that line alone is set again, to the
// paragraph's edge, or with the lines below it down to the first with room for the words it
// pushes out; the lines after them keep their words and gaps.
TEST(ProducerParagraphs, AnEditSetsOnlyTheLinesItReaches) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;  // how it begins
        const char* old_part;   // what the edit takes away
        const char* new_part;   // and puts in its place
        std::size_t rows = 1;   // the `-layout` rows that change
        const char* marked = "";  // a word a raised mark follows, on its line
        bool ragged = false;      // its lines end where their words do
        double least_gap = 0;     // the narrowest word gap a line set again may show
        // The lines set again space their words alike, but after punctuation (TeX sets a
        // sentence's or a clause's space wider).
        bool even = false;
    };
    const Case cases[] = {
        // Italic words on the lines: the styled rewrite, not the retyping, writes the line.
        {"tests/data/producers/caret/tex-two-column.pdf", "Small machines", "approach ", ""},
        {"tests/data/producers/caret/tex-two-column.pdf", "Small machines", "approach", "stone"},
        // TeX squeezed the line's spaces: a short word still fits when they are squeezed again.
        {"tests/data/producers/caret/tex-two-column.pdf", "Small machines", "approach ",
         "approach a "},
        // The line a long word left takes words up from the lines below rather than stretch its
        // spaces past the producer's loosest, down to a line too full to give one.
        {"tests/data/producers/caret/tex-two-column.pdf", "When a fast", "generalized ", "", 3},
        {"tests/data/producers/caret/tex-double-spaced.pdf", "The survey", "banks", "stone"},
        // A line's last word deleted: the line takes words up from below, and the lines above
        // stay (the deletion is the edited line's, not one across its end).
        {"tests/data/paragraphs/impress-notes.pdf", "Then show", " from", "", 3},
        // A two-byte font, whose spaces word spacing cannot widen, and a long word out: the line
        // is left far short of the edge.
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "Beyond the lighthouse", "children ", ""},
        // The word pushed out finds room in the line below once that line's spaces narrow.
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", "guided ",
         "guided Zebra ", 2},
        // Justified lines that end short of a float above them, then at the page's measure: the
        // pushed words set the next line to its own stretch's edge, not past it into the float.
        {"tests/data/paragraphs/chromium-sidebar.pdf", "Several members", "who lost",
         "who already lost", 3},
        // Lines of one font, retyped in place: the typed word fits by narrowing the spaces.
        {"tests/data/paragraphs/libreoffice-two-column.pdf", "Small harbours along", "records ",
         "records Zebra "},
        // A paragraph Chromium set loose (6.5-6.8 pt gaps, its font's space 3.49 pt): the line
        // would take the word only at 2.96 pt, so its last word goes down into the last line,
        // which has room.
        {"tests/data/producers/fonts/chromium-cid.pdf", "The winter was", "stayed ",
         "stayed Zebra ", 2, "", false, 3.4},
        // Justified lines whose ends the producer left up to 1.5 pt apart: the retyped line is
        // still set to the edge, a word out or a longer one in.
        {"tests/data/paragraphs/libreoffice-bold-and-link.pdf", "Our small team", "the hills", "hills"},
        {"tests/data/paragraphs/libreoffice-bold-and-link.pdf", "Our small team", "from", "stone"},
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master", "successors ",
         "successors Zebra "},
        // The words pushed out of the first line go down through the full lines below to the
        // last, which has room, not to a line of their own at the heading's distance.
        {"tests/data/paragraphs/groff-mm-heading.pdf", "The apple harvest", "harvest began",
         "harvest of the old orchard began", 4},
        // The line holding a raised footnote mark: the mark stays by its word, raised, and goes
        // down with it. A word typed that fits, one that pushes "page" down into the two lines
        // below, which take the words carried by narrowing their spaces (their widest first,
        // so they stay even), and a deletion and a replacement.
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master", "opened by",
         "opened up by", 1, "station."},
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master", "the station",
         "the old station", 3, "station."},
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master",
         "the new office", "the office", 1, "station."},
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master", "office opened",
         "office stood", 1, "station."},
        {"tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master", "until the new",
         "until the brand new harbour", 4, "station."},
        // Ghostscript from groff: the line's word gaps beside "hour," and "company" are
        // character spacing over a pair of glyphs, and the line starts with a kern as Tc.
        {"tests/data/producers/caret/ghostscript-groff.pdf", "The lock keeper", "its cargo",
         "its cargo and depth"},
        // The line a word shorter takes the next line's first word up.
        {"tests/data/producers/caret/ghostscript-groff.pdf", "The lock keeper", "cargo ", "", 2},
        {"tests/data/producers/caret/ghostscript-groff.pdf", "The lock keeper", "cargo", "stone"},
        // Lines in two fonts, set again by the styled rewrite: a word deleted takes the next
        // line's first two up rather than stretching the line to 12.9 pt gaps (the producer's
        // loosest is 6.2), and that line takes the last line's first words; the lines keep at
        // least the producer's tightest gaps (3.05 pt), so a word that would fit only tighter
        // stays below and the line keeps its words.
        {"tests/data/paragraphs/libreoffice-library-note.pdf", "The municipal", "electronic ", "",
         3, "", false, 3.0},
        {"tests/data/paragraphs/libreoffice-library-note.pdf", "The municipal", "borrow", "stone"},
        // The gaps of "whenever a ship" and "water, the" are spacing over their glyphs.
        {"tests/data/producers/caret/groff-ps2pdf.pdf", "The harbour at", "whenever",
         "whenever and depth", 2},
        {"tests/data/producers/caret/groff-ps2pdf.pdf", "The harbour at", "high water,",
         "high and deep water,"},
        // TeX shrank a line's spaces to 1.78 pt, below two thirds of the space the subset is
        // measured with (2.96 pt): the full line before the last takes "old" by narrowing its
        // spaces as far as that, where a word pushed into the last line made the paragraph a
        // line longer, over the next one.
        {"tests/data/paragraphs/tex-times-tides.pdf", "The tide tables", "the printed",
         "the old printed"},
        // The same line TeX shrank, with a word in italics: the styled rewrite sets it, and
        // narrows its spaces as far as TeX did too, so a comma for a semicolon leaves "come" on
        // the line rather than pushing it down through the full lines below.
        {"tests/data/paragraphs/tex-times-emphasis.pdf", "The tide tables", "two;", "two,"},
        // A word typed there carries words down through the paragraph: those of the italic line
        // TeX shrank and of looser lines below meet on lines set again, which space them alike.
        {"tests/data/paragraphs/tex-times-emphasis.pdf", "The tide tables", "largest",
         "largest Zebra", 7, "", false, 0, true},
        // Two words in italics on the line, which the styled rewrite writes as shows a move of
        // their own apart (TeX's 0.18 em): read back as spaced, the lines set again are the two
        // the typed word reaches, and the line below them keeps its kerns and gaps.
        {"tests/data/paragraphs/tex-times-locks.pdf", "Each lock raised", "registers of",
         "registers Zebra of", 2},
        // Each glyph placed a little closer than its width: the lines set again keep that fit,
        // so a shorter word leaves the line's words on it.
        {"tests/data/producers/fonts/office-glyph-offsets.pdf", "Quarterly", "northern", "stone",
         1, "", true},
        {"tests/data/producers/fonts/office-glyph-offsets.pdf", "Quarterly", "northern ", "", 1,
         "", true},
        {"tests/data/producers/fonts/office-glyph-offsets.pdf", "Quarterly", "northern",
         "northern Zebra", 3, "", true},
        // Each stretch between break points in a text object of its own, lines hyphenated and the
        // first indented: only the lines an edit reaches are set again, and the hyphens of the
        // others stay. A word typed in the indented first line keeps the indent and carries
        // words down through the full lines to the first with room.
        {"tests/data/paragraphs/libreoffice-french-hyphens.pdf", "Au bout", "racontaient ", "", 9},
        {"tests/data/paragraphs/libreoffice-french-hyphens.pdf", "Au bout", "rigoureux", "stone",
         2},
        {"tests/data/paragraphs/libreoffice-french-hyphens.pdf", "Au bout", "racontaient",
         "racontaient Zebra", 2},
        {"tests/data/paragraphs/libreoffice-french-hyphens.pdf", "Au bout", "le hameau",
         "le petit hameau", 8},
    };
    const auto layout_lines = [](const testing::TempFile& file) {
        return split_lines(folionix::testing::command_output("pdftotext -layout " + file.path() + " -"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.old_part + "-> " + c.new_part);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        std::string text = block.text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        const std::vector<std::string> old_rows = layout_lines(old_file);
        const std::vector<std::string> new_rows = layout_lines(new_file);
        ASSERT_EQ(new_rows.size(), old_rows.size());
        // Rows compare by their words: a column beside the paragraph shifts in the layout text
        // when the edited line's gaps widen. The gaps of the lines kept are measured below.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < new_rows.size(); ++i)
            changed += split_words_joined(new_rows[i]) != split_words_joined(old_rows[i]);
        EXPECT_EQ(changed, c.rows);

        const std::vector<testing::WordLine> old_lines = testing::word_lines(old_file);
        for (const testing::WordLine& line : testing::word_lines(new_file)) {
            const auto was = std::ranges::find(old_lines, line.words, &testing::WordLine::words);
            // Spaces squeezed to take a word stay word spaces, 0.15 of the size at least. Words
            // that touch are no space apart: a mark raised off the line after its word.
            if (was == old_lines.end()) {
                for (const double gap : line.gaps) {
                    EXPECT_TRUE(gap < 0.01 || gap > 0.15 * block.font_size) << line.words;
                    EXPECT_TRUE(gap < 0.01 || gap >= c.least_gap) << line.words;
                }
                const std::vector<std::string> words = split_words(line.words);
                std::vector<double> plain;
                for (std::size_t g = 0; c.even && g < line.gaps.size() && g < words.size(); ++g) {
                    if (!std::ispunct(static_cast<unsigned char>(words[g].back())))
                        plain.push_back(line.gaps[g]);
                }
                if (!plain.empty()) {
                    EXPECT_LT(std::ranges::max(plain) - std::ranges::min(plain), 0.1) << line.words;
                }
                continue;
            }
            for (std::size_t g = 0; g < line.gaps.size(); ++g)
                EXPECT_NEAR(line.gaps[g], was->gaps[g], 0.3) << line.words << " gap " << g;
        }

        const std::vector<testing::PlacedWord> words = testing::placed_words(new_file);
        EXPECT_EQ(testing::overprinted_words(words), std::vector<std::string>{});
        if (*c.marked) {
            // The mark, as it was: right after its word, its bottom above the word's, and still
            // on the word's line.
            const std::vector<testing::PlacedWord> old_words = testing::placed_words(old_file);
            const auto rise_of = [&](const std::vector<testing::PlacedWord>& page) {
                const auto word =
                    std::ranges::find(page, std::string(c.marked), &testing::PlacedWord::text);
                EXPECT_TRUE(word != page.end() && word + 1 != page.end()) << c.marked;
                if (word == page.end() || word + 1 == page.end())
                    return std::optional<double>{};
                const auto& [mark, box] = *(word + 1);
                EXPECT_NEAR(box[0], word->box[2], 0.3) << mark;
                EXPECT_GT(box[3], word->box[1]) << mark;
                return std::optional<double>{word->box[3] - box[3]};
            };
            const auto was = rise_of(old_words), is = rise_of(words);
            ASSERT_TRUE(was && is);
            EXPECT_GT(*was, 1.0);
            EXPECT_NEAR(*is, *was, 0.1);
        }

        // Every line but the last still reaches the paragraph's right edge, or the nearer one it
        // ended at beside a float; a ragged paragraph's lines stay within it.
        const PageRuns after = read_runs(*doc);
        const auto edited = block_starting(after.blocks, c.paragraph);
        ASSERT_TRUE(edited);
        const TextBlock& now = after.blocks[*edited];
        EXPECT_EQ(now.text, text);
        ASSERT_EQ(now.lines.size(), block.lines.size());
        // Lines end at their last letter: LibreOffice's runs end a space past it.
        const double edge = ending_at_last_glyph(block, before.runs).bounds[2];
        for (std::size_t line = 0; line + 1 < now.lines.size(); ++line) {
            const double right = line_visible_right(now, line, after.runs);
            const double was = line_visible_right(block, line, before.runs);
            if (c.ragged)
                EXPECT_LE(right, edge + 1.0) << "line " << line;
            else
                EXPECT_LE(std::min(std::abs(right - edge), std::abs(right - was)), 1.0)
                    << "line " << line << " ends at " << right;
        }
    }
}

// Words carried down into the paragraph's ragged last line: that line keeps the word spaces its
// producer gave it, not the font's space glyph (TeX's interword glue in Times is 2.24 pt at 9 pt,
// the subset's space 2.96 pt), nor those of the justified line a word came from. A last line of
// one word shows no spaces of its own: the page's other last lines in that font tell them.
TEST(ProducerParagraphs, AReSetLastLineKeepsItsOwnSpaces) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        const char* last_line;  // the paragraph's last line after the edit
        // A line whose spaces the old last line had; none where that line was one word: the
        // paragraph's narrowest gap, the producer's unstretched word space, is the one to keep.
        const char* old_last = "tide turned.";
    };
    const char* survey = "tests/data/paragraphs/tex-times-survey.pdf";
    const Case cases[] = {
        {survey, "The survey", "speed of", "speed and direction of", "before the tide turned."},
        {survey, "The survey", "were back", "were all back", "the tide turned."},
        // The old last line is "lowed.", the end of a hyphenated word.
        {survey, "The samples", "dried,", "dried, cleaned, packed,", "weeks that followed."},
        // A line of several runs (an italic word after a sentence's space) pushes words down to
        // the last: the styled rewrite sets the lines from it, "by" coming from a justified line
        // of 4.5 pt gaps.
        {"tests/data/paragraphs/tex-times-sentences.pdf", "The harbour master", "a few",
         "a very very few", "by hand for the almanac of the next year.",
         "hand for the almanac of the next year."},
        // The old last line is "ledger.", one word; the edited line holds an italic word.
        {"tests/data/paragraphs/tex-times-last-word.pdf", "The survey boat", "near the bar",
         "near the sandy bar", "harbour ledger.", nullptr},
    };
    const auto mean_gap = [](const testing::WordLine& line) {
        double sum = 0;
        for (const double gap : line.gaps) sum += gap;
        return line.gaps.empty() ? 0.0 : sum / static_cast<double>(line.gaps.size());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_part);
        const auto edited = replaced_in_paragraph(c.path, c.paragraph, c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        const auto old_lines = testing::word_lines(old_file);
        double spacing = 1e9;
        if (c.old_last) {
            const auto old_last =
                std::ranges::find(old_lines, std::string(c.old_last), &testing::WordLine::words);
            ASSERT_NE(old_last, old_lines.end());
            spacing = mean_gap(*old_last);
        } else {
            for (const testing::WordLine& line : old_lines) {
                for (const double gap : line.gaps)
                    spacing = std::min(spacing, gap);
            }
        }
        const auto new_lines = testing::word_lines(new_file);
        const auto new_last =
            std::ranges::find(new_lines, std::string(c.last_line), &testing::WordLine::words);
        ASSERT_NE(new_last, new_lines.end());
        EXPECT_NEAR(mean_gap(*new_last), spacing, 0.1);
        for (const double gap : new_last->gaps)
            EXPECT_NEAR(gap, spacing, 0.1);
    }
}

// A line set again keeps a gap its producer set wider than the line's others while the word
// before it ends as it did: the quad TeX puts after a section's number (16.2 pt beside 5.2 pt,
// which every gap of the heading took before), a sentence's space on a justified line, whose
// other gaps stretch or narrow, on a line of one run or of several (an italic word on it). A word
// before it changed takes a plain gap.
TEST(ProducerParagraphs, AReSetLineKeepsTheWiderGapsItsProducerSet) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        const char* left;   // the words around the gap, after the edit
        const char* right;
        const char* old_right = nullptr;  // the word after the gap before it, when another
        bool kept = true;                 // else the gap is the line's plain one
    };
    const char* latex = "tests/data/paragraphs/ghostscript-latex.pdf";
    const char* italics = "tests/data/producers/caret/tex-two-column.pdf";
    const char* sentences = "tests/data/paragraphs/tex-times-sentences.pdf";
    const Case cases[] = {
        // Headings, ragged: the gap keeps its width, the heading's only gap too.
        {latex, "2 The", "almanacs", "almanacs Zebra", "2", "The"},
        {latex, "2 The", "The", "Old", "2", "Old", "The"},
        {latex, "1 Introduction", "Introduction", "Introduction Zebra", "1", "Introduction"},
        // A justified line: the gap keeps what it had over the line's others.
        {latex, "The harbour", "Each", "Each Zebra", "station.", "Each"},    // the line narrows
        {latex, "The harbour", "page records", "page", "station.", "Each"},  // the line widens
        {latex, "The harbour", "station.", "station", "station", "Each", nullptr, false},
        // "approach" in italics: the styled rewrite sets the line, narrowing it to take "a".
        {italics, "Small machines", "approach", "approach a", "large.", "The"},
        // Sentences ending or starting with an italic word. The space after "Book." is the
        // roman run's, but its word began in the italic one.
        {sentences, "The harbour master", "first ", "", "Book.", "It"},
        {sentences, "The harbour master", "the Tide", "the old Tide", "Book.", "It"},
        // The space before the italic "Both" is neither run's: the runs meet there.
        {sentences, "The harbour master", "a few run", "a run", "page.", "Both"},
        {sentences, "The harbour master", "run to", "run on to", "page.", "Both"},
    };
    // The gap between the two words on the line holding them, and by how much it is wider than
    // the line's narrowest other gap.
    struct Gap {
        double width = 0, over_others = 0;
    };
    const auto gap_between = [](const testing::TempFile& file, const std::string& left,
                                const std::string& right) -> std::optional<Gap> {
        for (const testing::WordLine& line : testing::word_lines(file)) {
            const std::vector<std::string> words = split_words(line.words);
            for (std::size_t g = 0; g + 1 < words.size() && g < line.gaps.size(); ++g) {
                if (words[g] != left || words[g + 1] != right)
                    continue;
                double others = 1e300;
                for (std::size_t n = 0; n < line.gaps.size(); ++n)
                    others = n == g ? others : std::min(others, line.gaps[n]);
                return Gap{line.gaps[g], line.gaps[g] - others};
            }
        }
        return std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old_part) + " -> " + c.new_part);
        const auto edited = replaced_in_paragraph(c.path, c.paragraph, c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        const auto was = gap_between(old_file, c.kept ? c.left : c.old_part,
                                     c.old_right ? c.old_right : c.right);
        const auto is = gap_between(new_file, c.left, c.right);
        ASSERT_TRUE(was && is);
        // The headings begin with their number.
        const bool heading = std::isdigit(static_cast<unsigned char>(c.paragraph[0]));
        if (heading) {
            EXPECT_NEAR(is->width, was->width, 0.15);
        } else {
            ASSERT_GT(was->over_others, 1.0);
            if (c.kept)
                EXPECT_NEAR(is->over_others, was->over_others, 0.15) << is->width;
            else
                EXPECT_LT(is->over_others, 0.3) << is->width;
        }
    }
}

// A word deleted from a justified line: the line takes words up from the one below, and that one
// from the next, while they fit at the producer's tightest spacing, rather than stretching its
// spaces (before, 6.8 pt gaps beside TeX's 2.0-4.1 pt); the last line, taken up whole, goes.
TEST(ProducerParagraphs, ADeletionTakesWordsUpFromTheLinesBelow) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* deleted;
        const char* taken_up;     // a line set again that took words up, as pdftotext reads it
        std::size_t lines_lost;  // lines the paragraph is shorter by
    };
    const Case cases[] = {
        {"tests/data/paragraphs/tex-times-survey.pdf", "The survey", "north ",
         "were back at the quay before the tide turned.", 1},
        // LibreOffice's loosest line is 8.1 pt: the first line, at 8.4 pt without "bout", was left
        // so. It takes up the hyphenated word's end, and the line that gave it stays within the
        // producer's loosest.
        {"tests/data/paragraphs/libreoffice-french-hyphens.pdf", "Au bout", "bout ",
         "Au du chemin, le hameau des Granges", 0},
    };
    const auto widest = [](const std::vector<testing::WordLine>& lines, std::size_t from,
                           std::size_t count) {
        double out = 0;
        for (std::size_t i = from; i < from + count; ++i)
            for (const double gap : lines[i].gaps) out = std::max(out, gap);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        std::string text = block.text;
        text.erase(text.find(c.deleted), std::string_view(c.deleted).size());
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        // Page lines: those above the paragraph, its lines, those below it.
        const std::vector<testing::WordLine> old_lines = testing::word_lines(old_file);
        const std::vector<testing::WordLine> new_lines = testing::word_lines(new_file);
        const std::string first_line = split_words_joined(
            std::string_view(block.layout_text).substr(0, block.layout_text.find('\n')));
        const auto first = static_cast<std::size_t>(
            std::ranges::find(old_lines, first_line, &testing::WordLine::words) -
            old_lines.begin());
        ASSERT_LT(first + block.lines.size(), old_lines.size() + 1);
        const std::size_t below = old_lines.size() - first - block.lines.size();
        const std::size_t count = block.lines.size() - c.lines_lost;
        ASSERT_EQ(new_lines.size(), old_lines.size() - c.lines_lost);
        for (std::size_t i = 0; i < first; ++i)
            EXPECT_EQ(new_lines[i].words, old_lines[i].words);
        for (std::size_t i = 0; i < below; ++i)
            EXPECT_EQ(new_lines[new_lines.size() - below + i].words,
                      old_lines[old_lines.size() - below + i].words);
        EXPECT_NE(std::ranges::find(new_lines, std::string(c.taken_up), &testing::WordLine::words),
                  new_lines.end())
            << c.taken_up;
        EXPECT_LE(widest(new_lines, first + 1, count - 2),
                  widest(old_lines, first, block.lines.size() - 1) + 0.5);

        const PageRuns after = read_runs(*doc);
        const auto edited = block_starting(after.blocks, text.substr(0, 12));
        ASSERT_TRUE(edited);
        const TextBlock& now = after.blocks[*edited];
        EXPECT_EQ(now.text, text);
        ASSERT_EQ(now.lines.size(), count);
        for (std::size_t line = 0; line + 1 < now.lines.size(); ++line) {
            double right = 0;
            for (const std::size_t r : now.lines[line])
                right = std::max(right, after.runs[r].bounds[2]);
            EXPECT_NEAR(right, block.bounds[2], 1.0) << "line " << line;
        }
    }
}

// The baseline of the block's line whose runs hold `part`.
std::optional<double> edited_line_baseline(const std::vector<TextRun>& runs,
                                           const TextBlock& block, std::string_view part) {
    for (const auto& line : block.lines) {
        std::string text;
        for (const std::size_t r : line)
            text += runs[r].text;
        if (!line.empty() && text.find(part) != std::string::npos)
            return runs[line.front()].origin[1];
    }
    return std::nullopt;
}

// The box of every run on one baseline.
Box bounds_on_baseline(const std::vector<TextRun>& runs, double baseline) {
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const TextRun& run : runs) {
        if (std::abs(run.origin[1] - baseline) > 0.5)
            continue;
        box = {std::min(box[0], run.bounds[0]), std::min(box[1], run.bounds[1]),
               std::max(box[2], run.bounds[2]), std::max(box[3], run.bounds[3])};
    }
    return box;
}

// A listing's lines are statements of their own: an edit of one of them, at its start, middle
// or end, changes that line alone, however the grouping gathered the lines around it and however
// long the line grows.
TEST(ProducerParagraphs, ListingLinesStayTheirOwn) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    constexpr const char* kListing = "tests/data/producers/caret/enscript-listing.pdf";
    constexpr const char* kTides = "tests/data/paragraphs/enscript-tides.pdf";
    // pdfLaTeX's verbatim in a Courier clone whose descriptor doesn't flag it fixed-pitch.
    constexpr const char* kTexListing = "tests/data/paragraphs/tex-times-listing.pdf";
    struct Case {
        const char* path;
        const char* paragraph;  // how the lines grouped with the edited one begin
        const char* old_part;   // what the edit takes away
        const char* new_part;   // and puts in its place
        const char* edited;     // the edited line as pdftotext -layout then reads it, trimmed
                                // (empty: the row left blank)
    };
    const Case cases[] = {
        // The first of three lines, the lines after it indented less.
        {kListing, "double angle", "angle =", "angle_x =",
         "double angle_x = table[i].speed * hours - table[i].phase;"},
        // The last line of two, made shorter.
        {kListing, "double sum", "i++) {", "++i) {",
         "for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {"},
        // A comment typed after a line's last word, not at the start of the next line.
        {kListing, "double now", "height(t);", "height(t); /* now */",
         "double now = height(t); /* now */"},
        // A middle line.
        {kListing, "(int)(t", "now > previous", "now >= previous", "rising = now >= previous;"},
        // A comment line above two #include lines, none of them ending a statement: the short
        // line between them shows the lines end where their writer ended them.
        {kTides, "/* Tide table", "heights. */", "heights now. */",
         "/* Tide table: reads the harbour\u2019s readings and prints the predicted heights now. */"},
        // The comment's first line, the longest of its two: the page's longer lines in the same
        // face show it ends short of the column, so the typed word stays on it rather than going
        // down into the " *" below.
        {kListing, "/* tides.c", "harbour.", "harbour mouth.",
         "/* tides.c - print the expected times of high water for one harbour mouth."},
        // The comment's line that is the column's longest, above the " */" that closes it:
        // nothing in the two lines shows their breaks, the code lines they run on into do.
        {kListing, "* amplitude", "mouth.", "mouth today.",
         "* amplitude and the phase of one component of the tide at the harbour mouth today."},
        // The short line below the column's longest deleted whole: its row is left empty, the
        // line above it as it was, its leading space kept.
        {kListing, "* amplitude", " */", "", ""},
        // pdfLaTeX's verbatim: a line grown past the block's longest, and a comment line whose
        // last word would have been carried down into the code below.
        {kTexListing, "double previous", "0.0;", "0.0; /* metres above datum */",
         "double previous = 0.0; /* metres above datum */"},
        {kTexListing, "double now", "read_gauge(hour);", "read_gauge(hour) + tide_offset(hour);",
         "double now = read_gauge(hour) + tide_offset(hour);"},
        {kTexListing, "double now", "low water.", "low water or high.",
         "/* A falling tide turns at low water or high. */"},
        // A line grown past the page's margin stays one line, as in a code editor, rather than
        // wrapping over the #include below.
        {kTides, "/* Tide table", "heights.", "heights and depths.",
         "/* Tide table: reads the harbour\u2019s readings and prints the predicted heights and "
         "depths. */"},
        // A line that opens with a keyword in a face of its own, grown past the margin.
        {kListing, "double angle", "phase;", "phase; /* the component's angle */",
         "double angle = table[i].speed * hours - table[i].phase; /* the component's angle */"},
        // The spaces that line up a comment stay as many as they were (pdftotext reads the
        // three as four).
        {kTides, "struct reading", "since", "from", "double hours;    /* from midnight */"},
        // A comment that is a block of one line, between code lines, grown past the margin.
        {kListing, "/* The height", "year.", "year, in metres above datum.",
         "/* The height of the tide at \u2018hours\u2018 after the start of the year, in metres "
         "above datum. */"},
    };
    const auto layout_lines = [](const testing::TempFile& file) {
        return split_lines(folionix::testing::command_output("pdftotext -layout " + file.path() + " -"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.paragraph);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const std::vector<std::string> old_lines = layout_lines(old_file);
        const std::vector<std::string> new_lines = layout_lines(new_file);
        ASSERT_EQ(new_lines.size(), old_lines.size());
        // A line is the same when its words and its indent are: pdftotext spaces out the
        // page's other columns (the page header's) anew when the longest line grows.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < new_lines.size(); ++i) {
            if (split_words_joined(new_lines[i]) == split_words_joined(old_lines[i]) &&
                new_lines[i].find_first_not_of(' ') == old_lines[i].find_first_not_of(' '))
                continue;
            ++changed;
            const std::size_t indent = new_lines[i].find_first_not_of(' ');
            if (*c.edited == '\0') {
                EXPECT_EQ(indent, std::string::npos) << new_lines[i];
                continue;
            }
            ASSERT_NE(indent, std::string::npos) << old_lines[i];
            EXPECT_EQ(new_lines[i].substr(indent), c.edited);
            // The line keeps its place at the left: its indent is as it was.
            EXPECT_EQ(indent, old_lines[i].find_first_not_of(' ')) << old_lines[i];
        }
        EXPECT_EQ(changed, 1u);
        // Nothing is drawn anew outside the edited line, before and after the edit.
        const PageRuns after = read_runs(*doc);
        const std::optional<double> baseline =
            edited_line_baseline(before.runs, before.blocks[*index],
                                 base::trim_white_space(std::string_view(c.old_part)));
        ASSERT_TRUE(baseline);
        const std::vector<Box> boxes{bounds_on_baseline(before.runs, *baseline),
                                     bounds_on_baseline(after.runs, *baseline)};
        const auto old_pages = testing::render_pages(old_file, 1, 72);
        const auto new_pages = testing::render_pages(new_file, 1, 72);
        ASSERT_FALSE(old_pages.empty() || new_pages.empty());
        EXPECT_EQ(testing::pixels_changed_outside(old_pages[0], new_pages[0], boxes), 0u);
    }

    // A deletion across a line's end joins the two lines as a code editor does: the characters
    // deleted go, the rest stays as it was, spaces too; the second line's row is left empty and
    // the lines below where they were.
    struct Join {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        const char* joined;  // the first line's row after the edit, trimmed
    };
    const Join joins[] = {
        // Across the break, into the second line's text: the space after what was deleted stays.
        {kTexListing, "double now", "; /*", "",
         "double now = read_gauge(hour) A falling tide turns at low water. */"},
        // The break alone (a Delete at the line's end): the next line's indentation stays, eight
        // characters, and the spaces that line up its comment.
        {kTides, "struct reading", "{ double", "{double",
         "struct reading {         double hours;   /* since midnight */"},
    };
    for (const Join& c : joins) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.old_part);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, c.paragraph);
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const std::vector<std::string> old_lines = layout_lines(old_file);
        const std::vector<std::string> new_lines = layout_lines(new_file);
        ASSERT_EQ(new_lines.size(), old_lines.size());
        // The first of the two lines opens the paragraph.
        const std::string_view first_part = c.paragraph;
        std::size_t row = 0;
        while (row < old_lines.size() && old_lines[row].find(first_part) == std::string::npos)
            ++row;
        ASSERT_LT(row + 1, old_lines.size());
        const std::size_t indent = new_lines[row].find_first_not_of(' ');
        EXPECT_EQ(indent, old_lines[row].find_first_not_of(' '));
        EXPECT_EQ(indent == std::string::npos ? "" : new_lines[row].substr(indent), c.joined);
        EXPECT_EQ(new_lines[row + 1].find_first_not_of(' '), std::string::npos)
            << new_lines[row + 1];
        for (std::size_t i = 0; i < new_lines.size(); ++i) {
            if (i != row && i != row + 1) {
                EXPECT_EQ(split_words_joined(new_lines[i]), split_words_joined(old_lines[i]));
            }
        }
        // Nothing is drawn anew outside the two lines.
        const PageRuns after = read_runs(*doc);
        const TextBlock& block = before.blocks[*index];
        std::optional<double> baseline;
        for (std::size_t l = 0; l + 1 < block.lines.size() && !baseline; ++l) {
            std::string line_text;
            for (const std::size_t r : block.lines[l])
                line_text += before.runs[r].text;
            if (line_text.find(first_part) != std::string::npos)
                baseline = before.runs[block.lines[l].front()].origin[1];
        }
        ASSERT_TRUE(baseline);
        std::vector<Box> boxes{bounds_on_baseline(before.runs, *baseline),
                               bounds_on_baseline(after.runs, *baseline)};
        // and the second line's, emptied
        for (std::size_t l = 0; l + 1 < block.lines.size(); ++l) {
            if (before.runs[block.lines[l].front()].origin[1] != *baseline)
                continue;
            const double below = before.runs[block.lines[l + 1].front()].origin[1];
            boxes.push_back(bounds_on_baseline(before.runs, below));
        }
        const auto old_pages = testing::render_pages(old_file, 1, 72);
        const auto new_pages = testing::render_pages(new_file, 1, 72);
        ASSERT_FALSE(old_pages.empty() || new_pages.empty());
        EXPECT_EQ(testing::pixels_changed_outside(old_pages[0], new_pages[0], boxes), 0u);
    }

    // A line that would run past the page's edge is refused, the page left as it was (one of
    // one run, one with a keyword in a face of its own, and two lines joined), and so is a line
    // break, which would need the code below moved down.
    struct Refusal {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        const char* message;  // part of the error's text
    };
    const Refusal refusals[] = {
        {kTides, "/* Tide table", "heights.", "heights, the hours of high and low water, and depths.",
         "page's edge"},
        {kListing, "double angle", "phase;",
         "phase; /* the angle of each component at this hour of the year */", "page's edge"},
        {kListing, "double angle", "hours -", "hours\n-", "broken in two"},
        // Two long lines joined would pass the page's edge.
        {kTides, "static double", "} static double", "double", "page's edge"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.paragraph);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, c.paragraph);
        ASSERT_TRUE(index);
        std::string text = page.blocks[*index].text;
        text.replace(text.find(c.old_part), std::string_view(c.old_part).size(), c.new_part);
        const cos::Bytes before = testing::saved(*doc);
        const auto refused = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().to_string().find(c.message), std::string::npos)
            << refused.error().to_string();
        EXPECT_EQ(testing::saved(*doc), before);
    }
}

// Prose a typewriter face fills, justified or ragged, is no listing, though one in the same face
// and size stands just below it; the listing's lines are, its blocks of one line too. An edit of
// the ragged paragraph's first line flows a word down, as prose does.
TEST(ProducerParagraphs, TypewriterProseIsNoListing) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    auto doc = open_producer_file("tests/data/paragraphs/groff-typewriter-notes.pdf");
    ASSERT_TRUE(doc);
    const PageRuns page = read_runs(*doc);
    const struct {
        const char* start;
        bool listing;
    } blocks[] = {{"The samples", false},
                  {"The survey boats", false},
                  {"for (int i", true},
                  {"depth[i]", true},
                  {"}", true}};
    for (const auto& b : blocks) {
        const auto index = block_starting(page.blocks, b.start);
        ASSERT_TRUE(index) << b.start;
        EXPECT_EQ(is_listing(page.blocks, *index, page.runs), b.listing) << b.start;
    }
    const auto index = block_starting(page.blocks, "The survey boats");
    std::string text = page.blocks[*index].text;
    text.replace(text.find("dawn"), 4, "early dawn");
    ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
    const testing::TempFile file(testing::saved(*doc));
    const std::vector<std::string> lines =
        split_lines(folionix::testing::command_output("pdftotext -layout " + file.path() + " -"));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(split_words_joined(lines[6]), "The survey boats left the harbour at early dawn");
    EXPECT_TRUE(lines[7].starts_with("and followed the coast")) << lines[7];
}

// The page's lines as pdftotext -bbox reads them, top down: their words joined by spaces, where
// they start and end, and the bottom of their boxes (the baseline and the face's descent).
struct ReadLine {
    std::string text;
    std::size_t words = 0;
    double left = 0, right = 0, bottom = 0;
};

std::vector<ReadLine> read_lines(const testing::TempFile& file) {
    std::vector<ReadLine> out;
    for (const testing::PlacedWord& word : testing::placed_words(file)) {
        if (out.empty() || std::abs(word.box[3] - out.back().bottom) > 1.0) {
            out.push_back({word.text, 1, word.box[0], word.box[2], word.box[3]});
            continue;
        }
        out.back().text += " " + word.text;
        ++out.back().words;
        out.back().right = word.box[2];
    }
    return out;
}

// Characters typed, deleted or replaced in a middle line of a justified Chinese paragraph: the
// lines stay on their baselines, characters come up or go down across the line ends with no space
// drawn at the joins and no closing punctuation starting a line, only the first line stays
// indented, and a character the subset lacks comes from an embedded serif face.
TEST(ProducerParagraphs, AChineseParagraphKeepsItsLinesAndItsFace) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* old_part;
        const char* new_part;
    };
    const Case cases[] = {
        {"家谱和", ""},          // three characters come up from each line below
        {"查阅了", "查阅了塔"},  // one goes down into the next line, the last line grows
        {"家谱", "族谱"},        // a character the subset lacks, nothing moves
        {"四周", "四周都"},      // the indented first line: the paragraph is set again whole
    };
    // LibreOffice's default hangs the first line's closing comma past the measure; the lines
    // set again end at the measure all the same.
    const char* paths[] = {"tests/data/paragraphs/libreoffice-chinese.pdf",
                           "tests/data/paragraphs/libreoffice-chinese-hanging.pdf"};
    const std::string closing = "，。、；：？！）」』";
    for (std::size_t n = 0; n < std::size(paths) * std::size(cases); ++n) {
        const char* path = paths[n / std::size(cases)];
        const Case& c = cases[n % std::size(cases)];
        SCOPED_TRACE(std::string(path) + ": " + c.old_part + " -> " + c.new_part);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "村子坐落");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        // Seven lines of the paragraph and the next paragraph's one, each where it was.
        const std::vector<ReadLine> old_lines = read_lines(old_file);
        const std::vector<ReadLine> new_lines = read_lines(new_file);
        ASSERT_EQ(old_lines.size(), 8u);
        ASSERT_EQ(new_lines.size(), old_lines.size());
        std::string read;
        for (std::size_t i = 0; i < new_lines.size(); ++i) {
            const ReadLine& line = new_lines[i];
            SCOPED_TRACE(line.text);
            EXPECT_NEAR(line.bottom, old_lines[i].bottom, 0.1) << "line " << i;
            EXPECT_EQ(line.words, 1u) << "a space at a join";
            EXPECT_NEAR(line.left, old_lines[i].left, 0.3) << "line " << i;
            if (i + 2 < new_lines.size() && line.text != old_lines[i].text) {
                EXPECT_NEAR(line.right, old_lines[1].right, 1.0) << "line " << i;
            }
            if (i > 0 && i + 1 < new_lines.size()) {
                EXPECT_EQ(closing.find(line.text.substr(0, 3)), std::string::npos);
            }
            if (i + 1 < new_lines.size())
                read += line.text;
        }
        EXPECT_EQ(read, text);
        EXPECT_EQ(new_lines.back().text, old_lines.back().text);
        // The last line is set solid, as it was, not spread as the justified lines are.
        const auto pitch = [](const ReadLine& line) {
            const auto count = std::ranges::count_if(
                line.text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
            return (line.right - line.left) / static_cast<double>(count);
        };
        EXPECT_NEAR(pitch(new_lines[6]), pitch(old_lines[6]), 0.02);

        // No font drawn as Type 3; every font embedded, the added ones as subsets of a serif face.
        std::istringstream fonts(
            folionix::testing::command_output("pdffonts " + new_file.path()));
        std::string row;
        for (int header = 0; header < 2 && std::getline(fonts, row); ++header) {
        }
        while (std::getline(fonts, row)) {
            const std::vector<std::string> columns = split_words(row);
            ASSERT_GE(columns.size(), 7u) << row;
            EXPECT_EQ(row.find("Type 3"), std::string::npos) << row;
            EXPECT_EQ(columns[columns.size() - 5], "yes") << row;
            EXPECT_EQ(columns[columns.size() - 4], "yes") << row;
            EXPECT_NE(columns.front().find("Serif"), std::string::npos) << row;
        }
    }
}

// A Latin word, ideographs and a replacement across a line end typed into a justified Chinese
// paragraph whose next paragraph lies close below: the rows keep their baselines and nothing is
// drawn outside the paragraph's box. The line holding the Latin word is spread as the
// paragraph's other lines are, its ideographs at their pitch and its space near its own width:
// before, the space took all the line lacked (11.7 pt) and the ideographs were set solid.
TEST(ProducerParagraphs, AChineseParagraphTakesALatinWordAtItsPitch) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* old_part;
        const char* new_part;
        const char* latin;  // the typed Latin word, when the edit has one
    };
    const Case cases[] = {
        {"家谱", "家谱 OK", "OK"},
        {"家谱", "家谱宗祠", nullptr},           // a character down into each line below
        {"又走访了几位", "又拜访了几", nullptr},  // the change crosses the line's end
    };
    const char* paths[] = {"tests/data/paragraphs/libreoffice-chinese.pdf",
                           "tests/data/paragraphs/libreoffice-chinese-hanging.pdf"};
    const double em = 10.5;
    const auto characters = [](const std::string& text) {
        return static_cast<double>(std::ranges::count_if(
            text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    for (std::size_t n = 0; n < std::size(paths) * std::size(cases); ++n) {
        const char* path = paths[n / std::size(cases)];
        const Case& c = cases[n % std::size(cases)];
        SCOPED_TRACE(std::string(path) + ": " + c.old_part + " -> " + c.new_part);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "村子坐落");
        ASSERT_TRUE(index);
        const TextBlock block = before.blocks[*index];
        std::string text = block.text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        // Every row on its old baseline, the paragraph's reading as typed.
        const std::vector<ReadLine> old_lines = read_lines(old_file);
        const std::vector<ReadLine> new_lines = read_lines(new_file);
        ASSERT_EQ(new_lines.size(), old_lines.size());
        std::string read;
        for (std::size_t i = 0; i < new_lines.size(); ++i) {
            EXPECT_NEAR(new_lines[i].bottom, old_lines[i].bottom, 0.1) << new_lines[i].text;
            if (i + 1 < new_lines.size())
                read += new_lines[i].text;
        }
        EXPECT_EQ(read, text);
        EXPECT_EQ(new_lines.back().text, old_lines.back().text);

        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        EXPECT_EQ(testing::pixels_changed_outside(old_pages[0], new_pages[0], {block.bounds}), 0u);

        // Every font embedded, an added one as a subset.
        for (const auto& row : added_fonts(old_file, new_file)) {
            EXPECT_EQ(row[1], "yes") << row[0];
            EXPECT_EQ(row[2], "yes") << row[0];
        }
        EXPECT_EQ(fonts_not_embedded(new_file), 0u);

        if (!c.latin)
            continue;
        // The row of the Latin word: its ideographs before the word about as far apart as those
        // of the line it was typed into (the room a narrow word leaves is theirs to share), and
        // the space before the word at most half an em.
        const auto typed = std::ranges::find_if(new_lines, [&](const ReadLine& line) {
            return line.text.find(c.latin) != std::string::npos;
        });
        ASSERT_NE(typed, new_lines.end());
        const std::size_t row = static_cast<std::size_t>(typed - new_lines.begin());
        const std::vector<testing::PlacedWord> words = testing::placed_words(new_file);
        const auto word_of = [&](std::string_view start) {
            return std::ranges::find_if(
                words, [&](const testing::PlacedWord& w) { return w.text.starts_with(start); });
        };
        const auto cjk = word_of(typed->text.substr(0, typed->text.find(' ')));
        const auto latin = word_of(c.latin);
        ASSERT_NE(cjk, words.end());
        ASSERT_NE(latin, words.end());
        const auto step = [&](const std::string& t, double left, double right) {
            return (right - left - em) / (characters(t) - 1);
        };
        const ReadLine& was = old_lines[row];
        EXPECT_NEAR(step(cjk->text, cjk->box[0], cjk->box[2]), step(was.text, was.left, was.right),
                    0.2);
        EXPECT_LE(latin->box[0] - cjk->box[2], em / 2);
        EXPECT_NEAR(typed->right, was.right, 0.5);
    }
}

// A browser's Japanese page maps some ideographs' glyphs to Kangxi radicals and gives the
// ideograph in an ActualText span around the show. An edit that carries such a character to
// another line draws it again with its own glyph, inside such a span: the paragraph reads whole,
// no font comes in for it.
TEST(ProducerParagraphs, RadicalMappedIdeographsKeepTheirGlyphAcrossLines) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* old_part;
        const char* new_part;
    };
    const Case cases[] = {
        {"この港", "この町の港"},  // a character down from each line: 見 into the last
        {"百年以上", "百年"},      // two up from each line below: 人 into the line above
    };
    const char* path = "tests/data/paragraphs/chromium-japanese.pdf";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old_part) + " -> " + c.new_part);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "この港の防波堤");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);

        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_TRUE(added_fonts(old_file, new_file).empty());

        // The paragraph's rows, each one word, read as the new text; the rows after it stay.
        const std::vector<ReadLine> old_lines = read_lines(old_file);
        const std::vector<ReadLine> new_lines = read_lines(new_file);
        if (new_lines.size() != old_lines.size()) {
            ADD_FAILURE() << new_lines.size() << " rows for " << old_lines.size();
            continue;
        }
        std::string read;
        for (std::size_t i = 1; i < 6; ++i) {
            EXPECT_EQ(new_lines[i].words, 1u) << new_lines[i].text;
            EXPECT_NEAR(new_lines[i].bottom, old_lines[i].bottom, 0.1) << "line " << i;
            read += new_lines[i].text;
        }
        EXPECT_EQ(read, text);
        for (std::size_t i = 6; i < new_lines.size(); ++i)
            EXPECT_EQ(new_lines[i].text, old_lines[i].text);
    }
}

// Page 1 as pdftoppm draws it at `dpi`.
testing::Picture poppler_page(const testing::TempFile& file, int dpi) {
    const std::string prefix = file.path() + "-page";
    std::system(("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + file.path() +
                 " " + prefix + " 2>/dev/null")
                    .c_str());
    testing::Picture page = testing::read_ppm(prefix + ".ppm");
    std::remove((prefix + ".ppm").c_str());
    return page;
}

// The pixels of a word's box (pdftotext's, in points from the page's top) from its left edge,
// as lightness 0-255, a row per pixel row.
std::vector<std::vector<int>> word_crop(const testing::Picture& page,
                                        const testing::PlacedWord& word, int dpi) {
    const double scale = dpi / 72.0;
    const int x0 = static_cast<int>(std::lround(word.box[0] * scale));
    const int y0 = static_cast<int>(std::lround(word.box[1] * scale));
    const int width = static_cast<int>(std::lround((word.box[2] - word.box[0]) * scale));
    const int height = static_cast<int>(std::lround((word.box[3] - word.box[1]) * scale));
    std::vector<std::vector<int>> rows;
    for (int y = y0; y < y0 + height && y < page.height; ++y) {
        std::vector<int>& row = rows.emplace_back();
        for (int x = x0; x < x0 + width && x < page.width; ++x) row.push_back(page.at(x, y)[1]);
    }
    return rows;
}

// How many pixels of `a` differ from `b` by more than half the range, `b` shifted by the pixel
// (or none) that makes the fewest: a word set again may start a fraction of a pixel apart.
std::size_t crop_difference(const std::vector<std::vector<int>>& a,
                            const std::vector<std::vector<int>>& b) {
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            std::size_t count = 0;
            for (std::size_t y = 0; y < a.size(); ++y) {
                for (std::size_t x = 0; x < a[y].size(); ++x) {
                    const auto by = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(y) + dy);
                    const auto bx = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(x) + dx);
                    // A shift out of the crop wraps round to a large index: paper there.
                    const int other = by < b.size() && bx < b[by].size() ? b[by][bx] : 255;
                    count += std::abs(a[y][x] - other) > 128 ? 1 : 0;
                }
            }
            fewest = std::min(fewest, count);
        }
    }
    return fewest;
}

// A word set in small caps is shown in the face's small-cap glyphs, which the page's ToUnicode
// maps to the lower-case letters, as the same subset's ordinary lower case is. An edit earlier
// in the paragraph that sets the word's line again keeps its glyphs: it reads as it did and
// looks as it did, where it now stands on the line.
TEST(ProducerParagraphs, AnUntouchedWordKeepsItsGlyphsOnALineSetAgain) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    constexpr int kDpi = 144;
    const char* word = "Caslon";
    struct Case {
        const char* path;
        const char* from;
        const char* to;
        bool by_lines;  // set again line by line from the edited one, as the preview plans it
    };
    // A word goes down into the word's line from the one above it, or one comes up from it.
    const Case cases[] = {
        // The browser shows the word in a marked span of its own: the paragraph is set anew.
        {"tests/data/paragraphs/chromium-small-caps.pdf", "set there by hand",
         "set there by hand and eye", false},
        {"tests/data/paragraphs/chromium-small-caps.pdf", "the founder's specimen book",
         "the specimen book", false},
        // With letter spacing the browser places each glyph by itself.
        {"tests/data/paragraphs/chromium-small-caps-spaced.pdf", "on the shelf",
         "on the long shelf", false},
        // LuaLaTeX's lines are set again one by one from the edited one.
        {"tests/data/paragraphs/lualatex-small-caps.pdf", "set there by hand",
         "set there by hand and eye", true},
        {"tests/data/paragraphs/lualatex-small-caps.pdf", "were set there by hand",
         "were set by hand", true},
    };
    // Where the word's letters but the first start, from its first (page units): `starts` are
    // a line's, each character's but its spaces'.
    const auto word_steps = [&](std::string_view line, const std::vector<double>& starts) {
        std::vector<double> out;
        const std::size_t at = line.find(word);
        const auto first =
            static_cast<std::size_t>(std::ranges::count_if(line.substr(0, at), [](char ch) {
                return ch != ' ' && (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            }));
        for (std::size_t n = 1; n < std::strlen(word) && first + n < starts.size(); ++n)
            out.push_back(starts[first + n] - starts[first]);
        return out;
    };
    for (const auto& [path, from, to, by_lines] : cases) {
        SCOPED_TRACE(std::string(path) + ": " + from + " -> " + to);
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "The printing office");
        ASSERT_TRUE(index);
        const TextBlock& block = before.blocks[*index];
        std::string text = block.text;
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(from), to);
        // The preview places the word's letters as its glyphs advance on the page.
        const auto plan = plan_retype(*doc, 0, before.runs, block, text);
        ASSERT_EQ(plan.has_value(), by_lines);
        if (plan) {
            const auto old_line = std::ranges::find_if(block.lines, [&](const auto& line) {
                return before.runs[line.front()].text.find(word) != std::string::npos;
            });
            const auto new_line = std::ranges::find_if(plan->lines, [&](const PlannedLine& line) {
                return line.text.find(word) != std::string::npos;
            });
            ASSERT_TRUE(old_line != block.lines.end() && new_line != plan->lines.end());
            const TextRun& run = before.runs[old_line->front()];
            std::vector<double> page_starts;
            for (std::size_t pos = 0, n = 0;
                 pos < run.text.size() && n < run.char_origins.size(); ++n) {
                if (run.text[pos] != ' ') page_starts.push_back(run.char_origins[n][0]);
                pos += std::max<std::size_t>(base::next_utf8(run.text, pos).length, 1);
            }
            const std::vector<double> page_steps = word_steps(run.text, page_starts);
            const std::vector<double> planned_steps = word_steps(new_line->text, new_line->letter_x);
            ASSERT_EQ(planned_steps.size(), page_steps.size());
            for (std::size_t n = 0; n < page_steps.size(); ++n)
                EXPECT_NEAR(planned_steps[n], page_steps[n], 0.05) << "letter " << n + 1;
        }
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        // The paragraph reads as the new text, the word as the page had it.
        EXPECT_NE(testing::squeezed(testing::document_text(new_file)).find(testing::squeezed(text)),
                  std::string::npos);

        const auto find_word =
            [&](const testing::TempFile& file) -> std::optional<testing::PlacedWord> {
            const std::vector<testing::PlacedWord> words = testing::placed_words(file);
            const auto found =
                std::ranges::find(words, std::string(word), &testing::PlacedWord::text);
            if (found == words.end()) return std::nullopt;
            return *found;
        };
        const auto old_word = find_word(old_file);
        const auto new_word = find_word(new_file);
        ASSERT_TRUE(old_word && new_word);
        // The word's line was set again: the word stands elsewhere on it.
        EXPECT_GT(std::abs(new_word->box[0] - old_word->box[0]), 1.0);
        // As wide as its glyphs were, and drawn the same where it now stands.
        EXPECT_NEAR(new_word->box[2] - new_word->box[0], old_word->box[2] - old_word->box[0], 0.05);
        const auto old_crop = word_crop(poppler_page(old_file, kDpi), *old_word, kDpi);
        const auto new_crop = word_crop(poppler_page(new_file, kDpi), *new_word, kDpi);
        std::size_t inked = 0;
        for (const auto& row : old_crop)
            inked += static_cast<std::size_t>(
                std::ranges::count_if(row, [](int v) { return v < 128; }));
        const std::size_t differing = crop_difference(old_crop, new_crop);
        EXPECT_LT(differing, inked / 10) << differing << " of " << inked << " inked";
    }
}

// The browser writes a paragraph with letter spacing (0.02 em) as one glyph per string, each
// placed by itself. Lines set again, whether the paragraph is set anew (an insert) or line by
// line from the edited one (a deletion that brings a word up), used to be laid by the font's
// advances alone: every word on them came out narrower (56.77 -> 54.80 pt), the gaps wider.
TEST(ProducerParagraphs, ABrowsersLetterSpacingStaysOnLinesSetAgain) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "tests/data/paragraphs/chromium-small-caps-spaced.pdf";
    const std::pair<const char*, const char*> edits[] = {
        {"on the shelf", "on the long shelf"},
        {"were set there by hand", "were set by hand"},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(from);
        const auto edited = replaced_in_paragraph(path, "The printing office", from, to);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before), new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const auto old_words = testing::placed_words(old_file);
        const auto new_words = testing::placed_words(new_file);
        const auto once = [](const std::vector<testing::PlacedWord>& words, const std::string& text) {
            return std::ranges::count(words, text, &testing::PlacedWord::text) == 1;
        };
        // How much wider per letter each word set elsewhere now is. Poppler's box of a word
        // ends at its last letter's advance, which takes the spacing when it is written as Tc
        // and not when the glyph was placed: a word may gain a spacing's width, never lose one
        // per letter.
        std::vector<double> per_letter;
        for (const testing::PlacedWord& word : new_words) {
            if (!once(new_words, word.text) || !once(old_words, word.text))
                continue;
            const auto old_word =
                *std::ranges::find(old_words, word.text, &testing::PlacedWord::text);
            if (std::abs(old_word.box[0] - word.box[0]) < 0.5 &&
                std::abs(old_word.box[1] - word.box[1]) < 0.5)
                continue;
            per_letter.push_back((word.box[2] - word.box[0] - (old_word.box[2] - old_word.box[0])) /
                                 static_cast<double>(word.text.size()));
        }
        ASSERT_GE(per_letter.size(), 5u);
        std::ranges::sort(per_letter);
        // 0.02 em of 11 pt lost from every letter but a word's last is about -0.18 pt.
        EXPECT_NEAR(per_letter[per_letter.size() / 2], 0.0, 0.08);
    }
}

TEST(RetypeLines, GrowingParagraphTakesTheRoomBelowAndTellsWhenItRunsOut) {
    testing::TextPage page({"BT /F1 10 Tf 12 TL 1 0 0 1 72 700 Tm (one two three four five) Tj T* "
                            "(six seven eight) Tj ET BT /F1 10 Tf 1 0 0 1 72 650 Tm (Below) Tj ET"});
    const PageRuns before = read_runs(page.doc());
    ASSERT_EQ(before.blocks.size(), 2u);
    const TextBlock& block = before.blocks[0];
    const std::string longer = block.text + " nine ten eleven twelve thirteen fourteen";
    const auto fits = plan_retype(page.doc(), 0, before.runs, block, longer);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->first_changed_line, 1u);
    EXPECT_GE(fits->line_count, 3u);
    EXPECT_FALSE(fits->overflows());
    const std::string much_longer = longer + " fifteen sixteen seventeen eighteen nineteen twenty "
                                             "twenty-one twenty-two twenty-three twenty-four";
    const auto runs_out = plan_retype(page.doc(), 0, before.runs, block, much_longer);
    ASSERT_TRUE(runs_out);
    EXPECT_TRUE(runs_out->overflows());

    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, longer, TextBlockEdit{}));
    const PageRuns after = read_runs(page.doc());
    ASSERT_EQ(after.blocks.size(), 2u);
    EXPECT_EQ(after.blocks[0].text, longer);
    ASSERT_EQ(after.blocks[0].lines.size(), fits->line_count);
    // The first line is the old one; the new third line follows at the 12-point pitch, and the
    // text after the paragraph is where it was.
    EXPECT_EQ(after.runs[after.blocks[0].lines[0][0]].text, "one two three four five");
    EXPECT_NEAR(after.runs[after.blocks[0].lines[2][0]].origin[1], 676, 0.01);
    EXPECT_NEAR(after.runs[after.blocks[0].lines[2][0]].origin[0], 72, 0.01);
    EXPECT_NEAR(after.runs[after.blocks[1].lines[0][0]].origin[1], 650, 0.01);
}

// A word of pdftotext -bbox, in page space (points up from the bottom).
struct PlacedWord {
    double x0, x1, y;  // y: the middle of the box
    std::string text;
};

// The rows of words pdftotext reads inside the box (grown by 2 pt), top to bottom.
std::vector<std::vector<PlacedWord>> rows_inside(const testing::TempFile& file, const Box& box) {
    const std::string xml =
        folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::smatch m;
    double height = 792;
    if (std::regex_search(xml, m, std::regex(R"re(<page width="[\d.]+" height="([\d.]+)")re")))
        height = std::stod(m[1]);
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re); it != std::sregex_iterator();
         ++it) {
        const PlacedWord w{std::stod((*it)[1]), std::stod((*it)[3]),
                           height - (std::stod((*it)[2]) + std::stod((*it)[4])) / 2, (*it)[5]};
        if (w.x0 >= box[0] - 2 && w.x1 <= box[2] + 2 && w.y >= box[1] - 2 && w.y <= box[3] + 2)
            words.push_back(w);
    }
    // A raised mark ("[9]") stands on its word's row and, touching it, reads as part of it.
    std::ranges::sort(words, [](const PlacedWord& a, const PlacedWord& b) { return a.y > b.y; });
    std::vector<std::vector<PlacedWord>> rows;
    for (const PlacedWord& w : words) {
        if (rows.empty() || std::abs(rows.back().front().y - w.y) > 5)
            rows.emplace_back();
        rows.back().push_back(w);
    }
    for (auto& row : rows) {
        std::ranges::sort(row, {}, &PlacedWord::x0);
        std::vector<PlacedWord> joined;
        for (const PlacedWord& w : row) {
            if (!joined.empty() && std::abs(w.x0 - joined.back().x1) < 0.1) {
                joined.back().x1 = w.x1;
                joined.back().text += w.text;
            } else {
                joined.push_back(w);
            }
        }
        row = std::move(joined);
    }
    return rows;
}

std::string row_words(const std::vector<PlacedWord>& row) {
    std::string out;
    for (const PlacedWord& w : row) out += (out.empty() ? "" : " ") + w.text;
    return out;
}

// The users' edits, measured as they measured them: every word gap of the paragraph's rows
// after the edit lies within the gaps its rows showed before (0.3 pt allowed: an iLovePDF row
// set again took 0.23 pt gaps, a title 3.74 pt for 4.48; a justified row may only stretch), a
// row whose words are unchanged keeps its words within 0.5 pt of where they were (1.26 pt off
// before), the rows number as many as asked (a title's last word stayed on a line it still
// fits), a justified paragraph's rows but its last reach its edge and the rows after the first
// start where they did.
TEST(ProducerParagraphs, UsersEditsKeepTheirParagraphsWordGapsAndEdges) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        std::size_t rows;  // of the paragraph after the edit; 0: not checked
        bool justified = false;
    };
    const char* report = "../shared/corpus/from-users/chrome-text-selection-markedContent.pdf";
    const char* wiki = "../shared/corpus/from-users/pdfjs_wikipedia.pdf";
    const char* tracemonkey = "../shared/corpus/from-users/tracemonkey.pdf";
    const Case cases[] = {
        {report, "Kreate's EBITA", "moving", "moving notably", 0},
        {report, "Kreate's EBITA", " slightly supported", " supported", 0},
        // Nine Backspaces after "slightly", which starts a line: the word and the line break
        // go, and the space the line before ended with stays beside the one after the word.
        // Where the two fall at a line's end, the next line started a space in.
        {report, "Kreate's EBITA", "was slightly supported", "was  supported", 0},
        {report, "Kreate's EBITA", "maintain", "keep", 0},
        {wiki, "The project was created", "opening", "opening notably", 6, true},
        {wiki, "The project was created", " natively", "", 6, true},
        {wiki, "The project was created", "displaying", "showing", 6, true},
        {tracemonkey, "Trace-based", "Trace-based", "Quokka-based", 2},
        // A word's space written in its string, the line's last word's too (cairo for AbiWord):
        // the lines set again ended one space past the edge. The edited line mixes two fonts.
        {"tests/data/paragraphs/cairo-trailing-spaces.pdf", "The harbour master", "successors",
         "successors still", 6, true},
        {"tests/data/paragraphs/cairo-trailing-spaces.pdf", "The harbour master", "same hand",
         "hand", 6, true},
        // pdfTeX's font expansion: each line its own horizontal scale in Tm (0.98-1.02), word
        // gaps as TJ moves; a line set again was fitted as if unscaled, 6 pt short of the edge
        // at 0.98, and carried words lost their gaps ("thestation").
        {"tests/data/paragraphs/tex-font-expansion.pdf", "The harbour master", "successors",
         "successors Zebra", 6, true},
        {"tests/data/paragraphs/tex-font-expansion.pdf", "The harbour master", " continued", "",
         6, true},
    };
    // Each case on its own: one that can't be made leaves the others measured.
    const auto check = [](const Case& c) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.old_part + " -> " + c.new_part);
        auto doc = open_producer_file(c.path);
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, c.paragraph);
        ASSERT_TRUE(index);
        const Box box = page.blocks[*index].bounds;
        const auto edited = replaced_in_paragraph(c.path, c.paragraph, c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));

        // Nothing outside the paragraph's old box and the blocks over it now changes.
        auto edited_doc = cos::Document::open(cos::make_buffer(edited->after), cos::Credentials{});
        ASSERT_TRUE(edited_doc);
        std::vector<Box> boxes{box};
        for (const TextBlock& b : read_runs(*edited_doc).blocks) {
            if (b.bounds[0] < box[2] && b.bounds[2] > box[0] && b.bounds[1] < box[3] &&
                b.bounds[3] > box[1])
                boxes.push_back(b.bounds);
        }
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader)
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], boxes), 0u)
                << (reader == 0 ? "pdftoppm" : "mutool");

        const auto before = rows_inside(old_file, box);
        const auto after = rows_inside(new_file, box);
        double low = 1e9, high = -1e9, right = 0;
        for (const auto& row : before) {
            right = std::max(right, row.back().x1);
            for (std::size_t i = 1; i < row.size(); ++i) {
                low = std::min(low, row[i].x0 - row[i - 1].x1);
                high = std::max(high, row[i].x0 - row[i - 1].x1);
            }
        }
        ASSERT_LT(low, high + 1);
        // Where the rows after the first start, when they all start at one place: a row set
        // again starts there too, not a space in (the space a deletion left at a line's start).
        bool one_margin = before.size() > 1;
        const double margin = one_margin ? before[1].front().x0 : 0;
        for (std::size_t r = 2; r < before.size(); ++r)
            one_margin = one_margin && std::abs(before[r].front().x0 - margin) <= 0.5;
        if (c.rows > 0) {
            EXPECT_EQ(after.size(), c.rows);
        }
        for (std::size_t r = 0; r < after.size(); ++r) {
            const auto& row = after[r];
            SCOPED_TRACE(row_words(row));
            for (std::size_t i = 1; i < row.size(); ++i) {
                const double gap = row[i].x0 - row[i - 1].x1;
                EXPECT_GE(gap, low - 0.3) << row[i - 1].text << " " << row[i].text;
                // A justified row stretches to its edge as its producer's would.
                if (!c.justified) {
                    EXPECT_LE(gap, high + 0.3) << row[i - 1].text << " " << row[i].text;
                }
            }
            const auto was = std::ranges::find_if(
                before, [&](const auto& old) { return row_words(old) == row_words(row); });
            if (was != before.end()) {
                for (std::size_t i = 0; i < row.size(); ++i)
                    EXPECT_NEAR(row[i].x0, (*was)[i].x0, 0.5) << row[i].text;
            }
            if (c.justified && r + 1 < after.size()) {
                EXPECT_NEAR(row.back().x1, right, 1.0);
            }
            if (one_margin && r > 0) {
                EXPECT_NEAR(row.front().x0, margin, 0.5) << "the row's start";
            }
        }
    };
    for (const Case& c : cases) check(c);
}


// pdfeTeX breaks words at their hyphenation points and compounds at their own hyphens, and
// nothing in the file tells the two apart: typing at the paragraph's start brings "mixed-" and
// "mode" onto one line, where the compound keeps its hyphen (it read "mixedmode"), while the
// words hyphenated at the lines' ends still come together.
TEST(ProducerParagraphs, ACompoundBrokenAtALineEndKeepsItsHyphenOnOneLine) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const char* path = "../shared/corpus/from-users/tracemonkey.pdf";
    auto doc = open_producer_file(path);
    ASSERT_TRUE(doc);
    const PageRuns page = read_runs(*doc);
    const auto index = block_starting(page.blocks, "We present a trace-based");
    ASSERT_TRUE(index);
    const std::string& text = page.blocks[*index].text;
    EXPECT_NE(text.find("a mixed-mode execution"), std::string::npos) << text;
    EXPECT_NE(text.find("excellent performance"), std::string::npos) << text;

    const auto edited = replaced_in_paragraph(path, "We present a trace-based", "We present",
                                              "XX We present");
    ASSERT_TRUE(edited);
    const testing::TempFile saved(edited->after);
    EXPECT_TRUE(testing::qpdf_accepts(saved));
    const std::string shown = testing::squeezed(folionix::testing::command_output(
        "pdftotext -q -f 1 -l 1 " + saved.path() + " -"));
    EXPECT_NE(shown.find("XX We present"), std::string::npos) << shown;
    EXPECT_NE(shown.find("mixed-mode"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("mixedmode"), std::string::npos) << shown;
}

// A financial report's ranges broken at their hyphens ("10-" / "12x", "2026-" / "2027."):
// typing on the line before brings "10-12x" onto one line, where it must not read "1012x", a
// figure that still reads as a number. The row is read back word by word.
TEST(ProducerParagraphs, ANumberRangeBrokenAtALineEndKeepsItsHyphenOnOneLine) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "../shared/corpus/from-users/chrome-text-selection-markedContent.pdf";
    const char* paragraph = "In our view, Kreate's valuation";
    auto doc = open_producer_file(path);
    ASSERT_TRUE(doc);
    const PageRuns page = read_runs(*doc);
    const auto index = block_starting(page.blocks, paragraph);
    ASSERT_TRUE(index);
    EXPECT_NE(page.blocks[*index].text.find("(EV/EBIT: 10-12x, P/E: 10-12x)"), std::string::npos)
        << page.blocks[*index].text;

    const auto edited = replaced_in_paragraph(path, paragraph, "forecasts and our",
                                              "forecasts and our notably");
    ASSERT_TRUE(edited);
    const testing::TempFile saved(edited->after);
    EXPECT_TRUE(testing::qpdf_accepts(saved));
    const std::vector<testing::PlacedWord> words = testing::placed_words(saved);
    const auto word = [&](std::string_view text) {
        return std::ranges::find(words, text, &testing::PlacedWord::text);
    };
    const auto notably = word("notably");
    const auto range = word("10-12x,");
    ASSERT_NE(notably, words.end());
    ASSERT_NE(range, words.end()) << "the range came together without its hyphen";
    EXPECT_EQ(word("1012x,"), words.end());
    // The range now starts the row after the typed word's, as it came together there.
    EXPECT_GT(range->box[1], notably->box[1] + 2);
    EXPECT_EQ(std::ranges::count(words, std::string("10-12x),"), &testing::PlacedWord::text), 1);
}

// A row of the first page's words as pdftotext -bbox reads them, top to bottom: where its first
// word starts and its words, one space apart.
struct TextRow {
    double top = 0;
    double start = 0;
    std::string words;
};

std::vector<TextRow> text_rows(const testing::TempFile& file) {
    std::vector<testing::PlacedWord> words = testing::placed_words(file);
    std::ranges::sort(words, {}, [](const testing::PlacedWord& w) { return w.box[1]; });
    std::vector<std::vector<testing::PlacedWord>> grouped;
    for (const testing::PlacedWord& word : words) {
        if (grouped.empty() || word.box[1] - grouped.back().front().box[1] > 2)
            grouped.emplace_back();
        grouped.back().push_back(word);
    }
    std::vector<TextRow> rows;
    for (auto& row : grouped) {
        std::ranges::sort(row, {}, [](const testing::PlacedWord& w) { return w.box[0]; });
        TextRow out{row.front().box[1], row.front().box[0], {}};
        for (const testing::PlacedWord& word : row)
            out.words += (out.words.empty() ? "" : " ") + word.text;
        rows.push_back(std::move(out));
    }
    return rows;
}

// A bold word that starts with a ligature glyph (a CMBX10 subset keeping "fl" as one glyph and
// no "f" or "l"), brought up a line when words are deleted across the line break before it: it
// stays in its own font, glyph and size, and the yellow box behind it goes with it. Before, its
// "f" and "l" came from an added serif bold subset, the word was widened to its old width, the
// missing letters measured as nothing, the box stayed where the word had been, and the line the
// word left started 3 pt in, where the box's padding had put the word.
TEST(ProducerParagraphs, ABoldLigatureWordBroughtUpALineKeepsItsFontAndSize) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        // How the line the word left now starts, where only one producer's line breaks tell it
        // (pdfTeX's tighter second line takes "and" up with the word).
        const char* left_line_start;
    };
    const Case cases[] = {
        // Ghostscript's Type 1C subset, its codes named by Differences, no ToUnicode map, the
        // box a stencil mask.
        {"tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf", "and about"},
        // pdfTeX's Type 1 subset: no encoding in the dictionary, the ligature named only by the
        // program's own encoding array, a ToUnicode map, the box a filled rectangle.
        {"tests/data/paragraphs/pdftex-colorbox.pdf", nullptr},
    };
    for (const auto& [path, left_line_start] : cases) {
        SCOPED_TRACE(path);
        const auto edited = replaced_in_paragraph(path, "The harbour kitchens", "who made it ", "");
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_EQ(added_fonts(old_file, new_file), (std::vector<std::array<std::string, 3>>{}));

        const auto word_in = [](const testing::TempFile& file) {
            const auto words = testing::placed_words(file);
            const auto word =
                std::ranges::find(words, std::string("flavor"), &testing::PlacedWord::text);
            EXPECT_NE(word, words.end());
            return word == words.end() ? testing::PlacedWord{} : *word;
        };
        const testing::PlacedWord was = word_in(old_file), is = word_in(new_file);
        // Up a line, at the height (pdftotext's measure of the size) it had.
        EXPECT_LT(is.box[1], was.box[1] - 5);
        EXPECT_NEAR(is.box[3] - is.box[1], was.box[3] - was.box[1], 0.05);

        // MuPDF shows the ligature as the bold font's own glyph, at the run's size.
        const std::string trace =
            folionix::testing::command_output("mutool trace " + new_file.path() + " 1 2>/dev/null");
        const std::regex ligature(
            R"re(<span font="[A-Z]{6}\+CMBX10"[^>]*trm="([\d.]+) 0 0 [\d.]+">\s*<g unicode="[^"]*" glyph="fl")re");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(trace, found, ligature)) << trace.substr(0, 4000);
        EXPECT_NEAR(std::stod(found[1]), 10.9091, 0.01);

        // Every line of the paragraph starts at its left edge, the one that started with the
        // boxed word (the box's padding before it) too.
        const std::vector<TextRow> old_rows = text_rows(old_file), new_rows = text_rows(new_file);
        const auto paragraph_rows = [](const std::vector<TextRow>& rows) {
            const auto first = std::ranges::find_if(rows, [](const TextRow& row) {
                return row.words.starts_with("The harbour kitchens");
            });
            const auto last = std::find_if(first, rows.end(), [](const TextRow& row) {
                return row.words.ends_with("above the quay.");
            });
            EXPECT_TRUE(last != rows.end());
            return std::vector<TextRow>(first, last == rows.end() ? last : last + 1);
        };
        const std::vector<TextRow> old_lines = paragraph_rows(old_rows);
        const std::vector<TextRow> new_lines = paragraph_rows(new_rows);
        ASSERT_GE(old_lines.size(), 2u);
        ASSERT_EQ(new_lines.size(), old_lines.size());
        if (left_line_start) {
            EXPECT_TRUE(new_lines[2].words.starts_with(left_line_start)) << new_lines[2].words;
        }
        for (const TextRow& row : new_lines)
            EXPECT_NEAR(row.start, old_lines[1].start, 0.3) << row.words;

        // Both readers draw the word where it now stands, on its yellow box, and no box where it
        // was (72 dpi: a pixel a point, y down).
        const auto pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            const testing::Picture& page = pages[reader];
            const auto count = [&](const std::array<double, 4>& box, auto&& is_pixel) {
                std::size_t n = 0;
                for (int y = int(box[1]); y < int(box[3]) && y < page.height; ++y)
                    for (int x = int(box[0]); x < int(box[2]) && x < page.width; ++x)
                        n += is_pixel(page.at(x, y)) ? 1 : 0;
                return n;
            };
            const auto dark = [](const std::uint8_t* p) { return p[1] < 128; };
            const auto yellow = [](const std::uint8_t* p) {
                return p[0] > 200 && p[1] > 200 && p[2] < 100;
            };
            EXPECT_GT(count(is.box, dark), 40u);
            EXPECT_GT(count(is.box, yellow), 40u);
            EXPECT_EQ(count(was.box, yellow), 0u);
        }
    }
}

// A yellow box behind a bold word that a deletion earlier in the paragraph brings up a line, as
// each producer paints it: both readers draw the box about the word where it now stands, as far
// past it as it reached before, and no box where it was (72 dpi: a pixel a point, y down).
TEST(ProducerParagraphs, ABandBehindAWordGoesWithItToAnotherLine) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* path;
        const char* deleted;
        int was_beside;  // where a roman word of the word's old line stands from it
    };
    const Case cases[] = {
        // pdfLaTeX's \colorbox: a filled rectangle in a translated space; the word started its
        // line and ends the one above it now.
        {"tests/data/paragraphs/pdftex-colorbox.pdf", "who made it ", 1},
        // Writer's character highlighting, "re f*": the word comes up from the middle of the
        // second line into the first.
        {"tests/data/paragraphs/libreoffice-highlight.pdf",
         "served a fish soup every evening of the season, and the cooks who made it faithfully "
         "kept their own notes in the margins of the tide books. ",
         -1},
    };
    for (const auto& [path, deleted, was_beside] : cases) {
        SCOPED_TRACE(path);
        const auto edited = replaced_in_paragraph(path, "The harbour kitchens", deleted, "");
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        // The word, and beside it on its line a word of the roman text, whose box tells the
        // line's height (the bold word's own may come back in another face).
        const auto word_in = [](const testing::TempFile& file, int beside) {
            const auto words = testing::placed_words(file);
            const auto word = std::ranges::find(words, std::string("flavor"), &testing::PlacedWord::text);
            EXPECT_NE(word, words.end());
            if (word == words.end() || word + beside < words.begin() || word + beside >= words.end())
                return std::pair<testing::PlacedWord, testing::PlacedWord>{};
            return std::pair{*word, *(word + beside)};
        };
        const auto [was, was_line] = word_in(old_file, was_beside);
        const auto [is, is_line] = word_in(new_file, -1);
        EXPECT_LT(is.box[1], was.box[1] - 5);
        EXPECT_NEAR(was_line.box[3], was.box[3], 1.0);
        EXPECT_NEAR(is_line.box[3] - is_line.box[1], was_line.box[3] - was_line.box[1], 0.05);

        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            // The yellow pixels' box on the page.
            const auto yellow_box = [](const testing::Picture& page) {
                std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
                for (int y = 0; y < page.height; ++y)
                    for (int x = 0; x < page.width; ++x) {
                        const std::uint8_t* p = page.at(x, y);
                        if (p[0] > 200 && p[1] > 200 && p[2] < 100)
                            box = {std::min(box[0], double(x)), std::min(box[1], double(y)),
                                   std::max(box[2], x + 1.0), std::max(box[3], y + 1.0)};
                    }
                return box;
            };
            const std::array<double, 4> before = yellow_box(old_pages[reader]);
            const std::array<double, 4> after = yellow_box(pages[reader]);
            ASSERT_LT(before[0], before[2]);
            ASSERT_LT(after[0], after[2]) << "no band on the edited page";
            // The band holds the word at its new place, reaching past its ends and about its
            // line as it did.
            EXPECT_NEAR(after[0] - is.box[0], before[0] - was.box[0], 1.5);
            EXPECT_NEAR(after[2] - is.box[2], before[2] - was.box[2], 1.5);
            EXPECT_NEAR(after[1] - is_line.box[1], before[1] - was_line.box[1], 1.5);
            EXPECT_NEAR(after[3] - is_line.box[3], before[3] - was_line.box[3], 1.5);
        }
    }
}

// A ligature glyph the page's map gives as its presentation form ("ﬁ", U+FB01) in MuPDF's CID
// font from a whole CFF face, on a line an edit sets again: the word keeps the one glyph it was
// shown in and reads as it did, though the paragraph's text spells it with its letters. Before,
// it came back as "f" and "i".
TEST(ProducerParagraphs, AnUntouchedLigatureKeepsItsGlyphOnALineSetAgain) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        const char* word;  // as pdftotext reads it
    };
    // Words go down onto the ligature's line, or come up onto it.
    const Case cases[] = {
        {"The quay below", "barge from", "barge and boat from", "\uFB01rst"},
        {"The quay below", "the customs house ", "", "\uFB01rst"},
        {"The harbour master", "kept a register", "kept a thick bound register", "\uFB01gures"},
    };
    const auto ligatures = [](const testing::TempFile& file) {
        const std::string trace = folionix::testing::command_output(
            "mutool trace " + file.path() + " 1 2>/dev/null");
        std::size_t count = 0;
        for (std::size_t at = 0; (at = trace.find(R"(glyph="fi")", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    for (const auto& [paragraph, old_part, new_part, word] : cases) {
        SCOPED_TRACE(std::string(paragraph) + ": " + old_part + " -> " + new_part);
        const auto edited = replaced_in_paragraph("tests/data/paragraphs/mupdf-quay.pdf", paragraph,
                                                  old_part, new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_EQ(ligatures(new_file), ligatures(old_file));

        const auto find_word = [&](const testing::TempFile& file) {
            const auto words = testing::placed_words(file);
            const auto found =
                std::ranges::find(words, std::string(word), &testing::PlacedWord::text);
            EXPECT_TRUE(found != words.end()) << "no " << word;
            return found == words.end() ? testing::PlacedWord{} : *found;
        };
        const testing::PlacedWord was = find_word(old_file), is = find_word(new_file);
        // Set again elsewhere on its line, as wide as it was.
        EXPECT_GT(std::abs(is.box[0] - was.box[0]), 1.0);
        EXPECT_NEAR(is.box[2] - is.box[0], was.box[2] - was.box[0], 0.05);
    }
}

// The fonts pdffonts lists.
std::size_t font_count(const testing::TempFile& file) {
    std::istringstream lines(folionix::testing::command_output("pdffonts " + file.path()));
    std::string line;
    std::size_t count = 0;
    for (int n = 0; std::getline(lines, line); ++n)
        count += n >= 2 && !line.empty() ? 1 : 0;
    return count;
}

// A smiley typed with the emoji variation selector (U+263A U+FE0F) beside an emoji above U+FFFF,
// all in one CID TrueType subset of a large CJK face. The browser maps the smiley's glyph to
// U+263A and gives the pair in an ActualText span; other producers map the glyph to the pair
// itself, as the shaper's cluster gave it. Replacing a word of the line sets it again in the
// subset's own codes, with installed fonts or without: the selector draws nothing, so it is
// no character the subset lacks.
TEST(ProducerParagraphs, ASmileyWithItsVariationSelectorKeepsItsGlyph) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct FontsOff {
        explicit FontsOff(bool off) : off(off) {
            if (off)
                ::setenv("FOLIONIX_SYSTEM_FONTS", "0", 1);
        }
        ~FontsOff() {
            if (off)
                ::unsetenv("FOLIONIX_SYSTEM_FONTS");
        }
        bool off;
    };
    struct Case {
        const char* what;
        bool pair_in_map;  // the ToUnicode maps the smiley's glyph to U+263A U+FE0F
        bool fonts_off;
    };
    const Case cases[] = {
        {"ActualText, installed fonts", false, false},
        {"ActualText, fonts off", false, true},
        {"the pair in the map, installed fonts", true, false},
        {"the pair in the map, fonts off", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FontsOff fonts_off(c.fonts_off);
        auto doc = open_producer_file("tests/data/paragraphs/chromium-lock-smiley.pdf");
        ASSERT_TRUE(doc);
        const PageRef page = page_at(*doc, 0).value();
        const cos::Dictionary fonts = *doc->resolve_dict(
            *doc->resolve_dict(*page.dict.get("Resources"))->get("Font"));
        ASSERT_EQ(fonts.size(), 1u);
        const cos::Object font_entry = fonts.begin()->value;
        if (c.pair_in_map) {
            const cos::ObjectId map_id =
                *doc->resolve_dict(font_entry)->get("ToUnicode")->as_reference();
            const cos::Bytes bytes =
                doc->resolve(cos::Object(map_id))->as_stream()->decode(1 << 20).value();
            std::string cmap(bytes.begin(), bytes.end());
            const std::size_t at = cmap.find("<263A>");
            ASSERT_NE(at, std::string::npos);
            cmap.replace(at, 6, "<263AFE0F>");
            doc->replace_object(map_id.number, map_id.generation, testing::plain_stream(cmap));
        }
        const fonts::PdfFont font = *fonts::load_document_font(*doc, font_entry);
        // The codes the page shows the two in.
        const auto code_of = [&](std::string_view text) {
            for (std::uint32_t code = 1; code < 0x10000; ++code) {
                if (const auto t = font.code_text(code); t && t->starts_with(text))
                    return std::string{static_cast<char>(code >> 8),
                                       static_cast<char>(code & 0xFF)};
            }
            return std::string();
        };
        const std::string smiley = code_of("\u263A"), emoji = code_of("\U0001F603");
        ASSERT_EQ(smiley.size(), 2u);
        ASSERT_EQ(emoji.size(), 2u);

        const PageRuns before = read_runs(*doc);
        const auto index = block_starting(before.blocks, "OK:");
        ASSERT_TRUE(index);
        std::string text = before.blocks[*index].text;
        ASSERT_NE(text.find("\u263A\uFE0F"), std::string::npos) << text;
        text.replace(0, 3, "KO:");
        const auto edited = edit_text_block(*doc, 0, *index, text, TextBlockEdit{});
        if (!edited) {
            ADD_FAILURE() << edited.error().to_string();
            continue;
        }
        std::string shown;
        for (const content::Operation& op : testing::page_ops(*doc, 0)) {
            if (op.op != "Tj" && op.op != "TJ")
                continue;
            const auto add = [&](const cos::Object& o) {
                if (o.as_string())
                    shown += o.as_string()->bytes;
            };
            if (const cos::Array* items = op.operands.back().as_array())
                std::ranges::for_each(*items, add);
            else
                add(op.operands.back());
        }
        const auto at_code = [&](const std::string& code) {
            for (std::size_t at = 0; at + 1 < shown.size(); at += 2) {
                if (shown.compare(at, 2, code) == 0)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(at_code(smiley)) << "U+263A";
        EXPECT_TRUE(at_code(emoji)) << "U+1F603";
        const testing::TempFile file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(file));
        const std::string read = testing::squeezed(testing::document_text(file));
        EXPECT_NE(read.find("KO: \u263A"), std::string::npos) << read;
        EXPECT_NE(read.find("\U0001F603 the keeper"), std::string::npos) << read;
        EXPECT_EQ(font_count(file), 1u) << "a font was added";
    }
}

// The fonts pdffonts lists in the saved file, by name with its subset tag.
std::vector<std::string> tagged_font_names(const testing::TempFile& file) {
    std::vector<std::string> out;
    std::istringstream lines(folionix::testing::command_output("pdffonts " + file.path()));
    std::string line;
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        const std::vector<std::string> columns = split_words(line);
        if (!columns.empty()) out.push_back(columns.front());
    }
    return out;
}

// Letters ConTeXt's Latin Modern subsets lack come from the installed Latin Modern in the run's
// weight and slant, not from the default serif of another design (Latin Modern names its licence
// only in its copyright notice, TeX Gyre by the GUST licence's name).
TEST(ProducerParagraphs, LettersASubsetLacksComeFromTheDocumentsInstalledFamily) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    if (folionix::testing::command_output("fc-list 'LM Roman 10'").empty())
        GTEST_SKIP() << "Latin Modern is not installed";
    struct Case {
        const char* paragraph;
        const char* from;
        const char* to;
        const char* face;  // the font the typed letters are added in
    };
    const Case cases[] = {
        {"The miller kept", "the accounts were", "the Zebra accounts were", "LMRoman10-Regular"},
        {"The miller kept", "careful", "quizzical", "LMRoman10-Bold"},
        {"The mill stopped", "trout", "pike", "LMRomanSlant10-Regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const auto edited =
            replaced_in_paragraph("tests/data/paragraphs/context-weir.pdf", c.paragraph, c.from, c.to);
        ASSERT_TRUE(edited);
        const testing::TempFile before(edited->before), after(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(after));
        EXPECT_NE(testing::squeezed(testing::document_text(after)).find(c.to), std::string::npos);
        std::vector<std::string> added = tagged_font_names(after);
        for (const std::string& old : tagged_font_names(before))
            std::erase(added, old);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(added.front().ends_with(std::string("+") + c.face)) << added.front();
    }
}

// The first and last rows (pixels, y down) holding ink in the columns [x0, x1) of rows
// [y0, y1) of a picture; {-1, -1} when there is none.
std::pair<int, int> ink_rows(const testing::Picture& page, int x0, int x1, int y0, int y1) {
    std::pair<int, int> out{-1, -1};
    for (int y = std::max(y0, 0); y < std::min(y1, page.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, page.width); ++x) {
            if (page.at(x, y)[1] < 128) {
                if (out.first < 0)
                    out.first = y;
                out.second = y;
                break;
            }
        }
    }
    return out;
}

// dvips turns its lines' text matrix over and draws its bitmap glyphs upside down in their own
// matrix. A letter its font lacks, typed into a line, comes from an added face, whose glyphs are
// not turned: it is drawn in a matrix set upright, on the line's baseline, as tall as the line's
// letters, whether the paragraph is written again whole (a middle line) or from the edited line
// down (the last line). Before, it hung upside down under the line.
TEST(ProducerParagraphs, ALetterFromAnAddedFaceStandsUprightOnATurnedLine) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* old_part;
        const char* new_part;
        const char* neighbour;  // a word of the line with letters of capital height, none below
    };
    const Case cases[] = {
        {"the tide being", "the Quiet tide being", "tide"},
        {"closed the sea again.", "closed the sea Quay again.", "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_part);
        const auto edited = replaced_in_paragraph("tests/data/paragraphs/tex-dvips-bitmap.pdf",
                                                  "The harbour at", c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_NE(testing::squeezed(testing::document_text(new_file)).find(c.new_part),
                  std::string::npos);

        // MuPDF draws the "Q" in the added face, its matrix's y running up.
        const std::string trace = folionix::testing::command_output(
            "mutool trace " + new_file.path() + " 1 2>/dev/null");
        const std::regex added(
            R"re(<span font="[A-Z]{6}\+Noto[^"]*"[^>]*trm="[-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+)">\s*<g unicode="Q")re");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(trace, found, added)) << trace.substr(0, 4000);
        EXPECT_GT(std::stod(found[1]), 0);

        // The "Q"'s ink reaches up as far as the neighbour's from the baseline the neighbour
        // stands on, its tail just below it.
        const auto words = testing::placed_words(new_file);
        const auto word = [&](std::string_view text) {
            const auto at = std::ranges::find_if(
                words, [&](const testing::PlacedWord& w) { return w.text.starts_with(text); });
            EXPECT_NE(at, words.end()) << text;
            return at == words.end() ? testing::PlacedWord{} : *at;
        };
        // Poppler may read the "Q" as a word of its own, its face's height not the line's.
        const testing::PlacedWord q = word("Q"), neighbour = word(c.neighbour);
        constexpr int kDpi = 144;
        const testing::Picture page = poppler_page(new_file, kDpi);
        const auto px = [&](double points) {
            return static_cast<int>(std::lround(points * kDpi / 72.0));
        };
        // Poppler's box of these glyphs is 18 pt tall round the line, its middle 4 pt above the
        // baseline: 5 pt above the middle the line above's descenders have ended, 6 pt below
        // it the next line's letters have not begun.
        const double middle = (neighbour.box[1] + neighbour.box[3]) / 2;
        const auto [top, baseline] = ink_rows(page, px(neighbour.box[0]), px(neighbour.box[2]),
                                              px(middle - 5), px(middle + 6));
        ASSERT_GE(top, 0);
        const auto [q_top, q_bottom] =
            ink_rows(page, px(q.box[0]), px(q.box[0] + 6), px(middle - 5), px(middle + 6));
        ASSERT_GE(q_top, 0);
        EXPECT_NEAR(q_top, top, 3);
        EXPECT_GE(q_bottom, baseline);
        EXPECT_LE(q_bottom, baseline + px(3));
    }
}

// MuPDF's page of symbols in HanaMinA (a CID TrueType subset), each after a label and a tab that
// MuPDF writes as a space glyph read as a tab from ActualText. A word typed after either label
// used to be refused: the tab went to the label's font, which has no tab, and the symbol,
// matched to no old run across the line break the new text writes as a space, went to a
// fallback face (IPAexGothic, which has no U+263A). Both symbols stay in their own font.
TEST(ProducerParagraphs, SymbolsAfterATabInACidSubsetTakeAWordTypedBeforeThem) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "../shared/corpus/from-users/issue10529.pdf";
    for (const char* label : {"OK:", "NG:"}) {
        SCOPED_TRACE(label);
        const auto edited =
            replaced_in_paragraph(path, label, label, std::string(label) + " yes");
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before), new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const std::string shown = testing::squeezed(folionix::testing::command_output(
            "pdftotext -q " + new_file.path() + " -"));
        EXPECT_NE(shown.find(std::string(label) + " yes"), std::string::npos) << shown;
        // Each symbol drawn once, in the subset that drew it, at its old height.
        const std::string trace = folionix::testing::command_output(
            "mutool trace " + new_file.path() + " 1 2>/dev/null");
        for (const char* symbol : {"\u263A", "\U0001F603"}) {
            const std::regex drawn(std::string(R"re(<span font="[A-Z]{6}\+HanaMinA"[^>]*>\s*<g unicode=")re") +
                                   symbol + "\"");
            EXPECT_TRUE(std::regex_search(trace, drawn)) << symbol;
            const auto box = [&](const testing::TempFile& file) {
                const auto words = testing::placed_words(file);
                const auto word = std::ranges::find(words, std::string(symbol), &testing::PlacedWord::text);
                EXPECT_NE(word, words.end()) << symbol;
                return word == words.end() ? std::array<double, 4>{} : word->box;
            };
            const auto was = box(old_file), is = box(new_file);
            EXPECT_NEAR(is[3] - is[1], was[3] - was[1], 0.05) << symbol;
        }
    }
}
// The same page's four lines: the two label lines, the sentence under them and the hidden text
// below it, indented by a space glyph and a move. They are four paragraphs: the labels stop
// far short of the sentence's end, each with room for the next line's first word, and the
// hidden line starts further in. Read as one justified paragraph, an edit of any line set all
// four again as one ("OK: fine ☺ NG: 😃 In the following … encoded:𠁔…"), line breaks and indent
// gone. Every row but the edited one stays as pdftotext lays it out, and so do the pixels
// outside the edited line.
TEST(ProducerParagraphs, TheUsersLabelLinesStayLinesOfTheirOwn) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "../shared/corpus/from-users/issue10529.pdf";
    {
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        EXPECT_EQ(page.blocks.size(), 4u);
        for (const TextBlock& block : page.blocks) {
            EXPECT_EQ(block.lines.size(), 1u) << block.text;
            EXPECT_EQ(detected_alignment(block, page.runs, block.font_size), ParagraphAlign::Left)
                << block.text;
        }
    }
    // A Google Docs page whose short aphorisms, one a line, are paragraphs of their own too, in
    // Type 0 and Type 3 fonts.
    const char* zen = "../shared/corpus/fonts/google-docs-type0-type3.pdf";
    struct Case {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        std::size_t row;  // the edited row of pdftotext -layout
        const char* reads;
    };
    const Case cases[] = {
        {path, "OK:", "OK:", "OK: fine", 0, "OK: fine \u263A"},
        {path, "NG:", "NG:", "NG: fine", 1, "NG: fine \U0001F603"},
        {path, "In the following", "following", "following short", 2,
         "In the following short example, hidden text (not supposed to be copied) is encoded:"},
        {zen, "Readability counts", "counts", "counts most", 7, "Readability counts most."},
        {zen, "Explicit is", "Explicit", "Plain", 2, "Plain is better than implicit."},
    };
    const auto rows = [](const std::vector<std::uint8_t>& bytes) {
        const testing::TempFile file(bytes);
        return split_lines(
            folionix::testing::command_output("pdftotext -layout " + file.path() + " -"));
    };
    const auto box_of = [](const std::vector<std::uint8_t>& bytes, const std::string& paragraph) {
        auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(bytes.begin(), bytes.end())),
                                       cos::Credentials{});
        EXPECT_TRUE(doc);
        if (!doc)
            return Box{};
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, paragraph);
        EXPECT_TRUE(index) << paragraph;
        return index ? page.blocks[*index].bounds : Box{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_part);
        const auto edited = replaced_in_paragraph(c.path, c.paragraph, c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before), new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const std::vector<std::string> was = rows(edited->before), is = rows(edited->after);
        ASSERT_GE(was.size(), 4u);
        ASSERT_EQ(is.size(), was.size());
        for (std::size_t row = 0; row < was.size(); ++row) {
            if (row == c.row)
                EXPECT_EQ(testing::squeezed(is[row]), c.reads);
            else
                EXPECT_EQ(is[row], was[row]) << "row " << row;
        }
        std::string opening = c.paragraph;  // how the edited paragraph now begins
        if (const std::size_t at = opening.find(c.old_part); at != std::string::npos)
            opening.replace(at, std::strlen(c.old_part), c.new_part);
        const std::vector<Box> boxes = {box_of(edited->before, c.paragraph),
                                        box_of(edited->after, opening)};
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            EXPECT_EQ(pixels_changed_outside(old_pages[reader], new_pages[reader], boxes), 0u);
        }
    }
}

// LibreOffice's drop cap three lines deep: the lines beside the cap start after it, those below
// it where it starts, and all six are one justified paragraph (the cap is drawn after them). Read
// as two, " notably" typed on the second line needed a line the first part didn't have, and Keep
// wrote it over the line below the cap; a shorter replacement on the fourth line left the part
// below the cap a line of its own to fill.
TEST(ProducerParagraphs, ADropCapsLinesAndTheLinesBelowItAreOneParagraph) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "tests/data/paragraphs/libreoffice-drop-cap.pdf";
    const char* opening = "here was once";
    {
        auto doc = open_producer_file(path);
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, opening);
        ASSERT_TRUE(index);
        const TextBlock& block = page.blocks[*index];
        EXPECT_EQ(block.lines.size(), 6u);
        EXPECT_EQ(detected_alignment(block, page.runs, block.font_size), ParagraphAlign::Justify);
    }
    struct Case {
        const char* old_part;
        const char* new_part;
    };
    const Case cases[] = {{"the greater", "the greater notably"}, {"six poor", "few"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_part);
        const auto edited = replaced_in_paragraph(path, opening, c.old_part, c.new_part);
        ASSERT_TRUE(edited);
        const testing::TempFile old_file(edited->before), new_file(edited->after);
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        // pdftotext's box of the cap reaches down over the first words below it.
        const auto overprinted = [](const testing::TempFile& file) {
            std::vector<std::string> pairs = testing::overprinted_words(testing::placed_words(file));
            std::erase_if(pairs, [](const std::string& pair) { return pair.starts_with("T | "); });
            return pairs;
        };
        EXPECT_EQ(overprinted(new_file), std::vector<std::string>{});
        EXPECT_EQ(overprinted(old_file), std::vector<std::string>{});
        // The paragraph keeps its six lines, each but the last to the edge the producer set.
        auto doc = cos::Document::open(
            cos::make_buffer(cos::Bytes(edited->after.begin(), edited->after.end())),
            cos::Credentials{});
        ASSERT_TRUE(doc);
        const PageRuns page = read_runs(*doc);
        const auto index = block_starting(page.blocks, opening);
        ASSERT_TRUE(index);
        const TextBlock& block = page.blocks[*index];
        ASSERT_EQ(block.lines.size(), 6u);
        for (std::size_t line = 0; line + 1 < block.lines.size(); ++line)
            EXPECT_NEAR(line_visible_right(block, line, page.runs), 362.2, 0.8) << line;
        // The paragraph below stays as it was.
        const auto below = [](const testing::TempFile& file) {
            const std::string text = testing::document_text(file);
            return text.substr(text.find("When the new rector"));
        };
        EXPECT_EQ(below(new_file), below(old_file));
    }
}

// The users' LaTeX page distilled by Ghostscript 9.05: its CMBX10 subset is re-encoded over
// WinAnsi with "fl" named at a code of its own (223), "l" kept and "f" not (its code has no
// width). Eleven characters deleted after "particular" bring the bold "flavor" up a line; it
// used to come back with its "f" from an added serif bold face and the word widened to its old
// width (10.91 → 12.02 pt across). It stays the subset's ligature glyph at its size.
TEST(ProducerParagraphs, TheUsersBoldLigatureWordKeepsItsSubsetsGlyph) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "../shared/corpus/from-users/bug1873345.pdf";
    const auto edited =
        replaced_in_paragraph(path, "The standard permits", "particular foundation", "particular");
    ASSERT_TRUE(edited);
    const testing::TempFile old_file(edited->before), new_file(edited->after);
    EXPECT_TRUE(testing::qpdf_accepts(new_file));
    EXPECT_EQ(added_fonts(old_file, new_file), (std::vector<std::array<std::string, 3>>{}));
    const std::string trace =
        folionix::testing::command_output("mutool trace " + new_file.path() + " 1 2>/dev/null");
    // Every bold "fl" of the page: the subset's glyph, its size the same both ways.
    const std::regex ligature(
        R"re(<span font="[A-Z]{6}\+CMBX10"[^>]*trm="([\d.]+) 0 0 ([\d.]+)">(\s*<g [^>]*/>)*?\s*<g unicode="[^"]*" glyph="fl")re");
    std::size_t found = 0;
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), ligature);
         it != std::sregex_iterator(); ++it, ++found) {
        EXPECT_NEAR(std::stod((*it)[1]), 10.9091, 0.01);
        EXPECT_NEAR(std::stod((*it)[2]), 10.9091, 0.01);
    }
    EXPECT_GE(found, 3u);
    EXPECT_EQ(trace.find(R"(unicode="f" glyph="f" x)" "\"", trace.find("CMBX10")), std::string::npos);
    // The word, read back, is as wide and as tall as it was.
    const auto flavor = [](const testing::TempFile& file) {
        const auto words = testing::placed_words(file);
        const auto word = std::ranges::find_if(words, [](const testing::PlacedWord& w) {
            return w.text == "flavor" && w.box[0] > 400 && w.box[1] > 280 && w.box[1] < 300;
        });
        EXPECT_NE(word, words.end());
        return word == words.end() ? std::array<double, 4>{} : word->box;
    };
    const auto was = flavor(old_file), is = flavor(new_file);
    EXPECT_NEAR(is[2] - is[0], was[2] - was[0], 0.5);  // its kerns are not kept
    EXPECT_NEAR(is[3] - is[1], was[3] - was[1], 0.05);
}
// The users' page highlights "to interval … on them." with rounded bands of one colour, one per
// line, in a form drawn over all the text with a multiply blend. Eleven characters deleted
// after "particular" bring those words up and left; the bands used to stay where the words had
// stood, half over other words. They now stand behind the same words, in both renderers, and
// the band of the paragraph further down stays as it was.
TEST(ProducerParagraphs, TheUsersRoundedBandsFollowTheirWords) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* path = "../shared/corpus/from-users/bug1873345.pdf";
    const auto edited =
        replaced_in_paragraph(path, "The standard permits", "particular foundation", "particular");
    ASSERT_TRUE(edited);
    const testing::TempFile old_file(edited->before), new_file(edited->after);
    EXPECT_TRUE(testing::qpdf_accepts(new_file));
    const auto banded = [](const std::uint8_t* p) {
        return p[0] > 235 && std::abs(p[1] - 191) < 25 && std::abs(p[2] - 162) < 25;
    };
    // The share of a word box's pixels painted in the band's colour (its letters are dark).
    const auto band_share = [&](const testing::Picture& page, const testing::PlacedWord& word) {
        int painted = 0, all = 0;
        for (int y = int(word.box[1]) + 1; y < int(word.box[3]); ++y) {
            for (int x = int(word.box[0]) + 1; x < int(word.box[2]); ++x, ++all)
                painted += banded(page.at(x, y)) ? 1 : 0;
        }
        return all == 0 ? 0.0 : double(painted) / all;
    };
    const auto words = testing::placed_words(new_file);
    const auto first =
        std::ranges::find(words, std::string("approach"), &testing::PlacedWord::text) + 1;
    const auto last = std::ranges::find(words, std::string("them."), &testing::PlacedWord::text);
    ASSERT_LT(first, words.end());
    ASSERT_NE(last, words.end());
    ASSERT_LT(first, last);
    const auto pictures = testing::poppler_and_mupdf(new_file);
    for (const testing::Picture& page : pictures) {
        ASSERT_GT(page.width, 0);
        for (auto word = first; word <= last; ++word)
            EXPECT_GT(band_share(page, *word), 0.3) << word->text;
        EXPECT_LT(band_share(page, *(first - 1)), 0.1) << (first - 1)->text;
        EXPECT_LT(band_share(page, *(last + 1)), 0.1) << (last + 1)->text;
    }
    // Below the first paragraph nothing changed, the other form's bands included.
    const auto old_pictures = testing::poppler_and_mupdf(old_file);
    const int below = int(std::ranges::find(words, std::string("provided"),
                                            &testing::PlacedWord::text)->box[1]) - 2;
    for (std::size_t k = 0; k < 2; ++k) {
        testing::Picture was = old_pictures[k], is = pictures[k];
        ASSERT_EQ(was.width, is.width);
        const std::size_t skip = std::size_t(below) * was.width * 3;
        was.rgb.erase(was.rgb.begin(), was.rgb.begin() + skip);
        is.rgb.erase(is.rgb.begin(), is.rgb.begin() + skip);
        was.height -= below;
        is.height -= below;
        EXPECT_EQ(testing::differing_pixels(was, is), 0u);
    }
}
}  // namespace
}  // namespace folionix::edit
