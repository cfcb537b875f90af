// A paragraph edit: the request the "Edit text" tool sends for one text block, and the entry
// that writes it into the document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/edit_progress.hpp"
#include "edit/text/paragraph_style.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Every optional value is absent when the user did not change it.
struct TextBlockEdit {
    std::optional<double> font_size;  // page units
    std::optional<Rgb> color;
    std::optional<double> line_spacing;               // multiple of the font size
    std::optional<double> char_spacing;               // page units
    std::optional<double> horizontal_scaling;         // percent
    std::optional<std::pair<double, double>> offset;  // page space
    std::optional<double> width;                      // page units
    std::optional<Rgb> cover_color;
    std::vector<StyleRange> style_ranges;
    std::optional<std::string> document_font;  // resource name
    std::optional<StandardFontChoice> standard_font;
    std::optional<bool> bold;
    bool underline = false;
    ParagraphAlign alignment = ParagraphAlign::Auto;
    // The lines written are followed by more of the paragraph: a justified one's last line
    // reaches the edge too.
    bool paragraph_continues = false;
    // A justified line may take a word by narrowing its word spaces, down to a bound, before
    // the word goes to the next line: lines set again among lines a typesetter squeezed keep
    // their words.
    bool spaces_may_shrink = false;
    // The word spacing a justified paragraph's ragged last line is set at, read from the whole
    // paragraph when only its lines from an edited one are written; else read from those.
    std::optional<double> last_line_spacing;
    // The lines written stay where the page has them: each starts where it started, and one
    // beside a box the paragraph flows around reaches no further than before it.
    bool lines_in_place = false;
    // Told how far the rewrite has come (a long paragraph's card moves with it); empty when
    // nobody asks.
    EditProgress progress;
};

// Rewrites one paragraph of a page on a copy that replaces the document only on success.
Result<void> edit_text_block(cos::Document& document, std::size_t page_index,
                             std::size_t block_index, const std::optional<std::string>& new_text,
                             const TextBlockEdit& request);

// The write-back itself, on a document the caller may drop. `runs` are the page's runs as
// `collect_text_runs` built them from this document.
Result<void> write_text_block(cos::Document& document, std::size_t page_index,
                              const std::vector<TextRun>& runs, std::size_t block_index,
                              const std::optional<std::string>& new_text,
                              const TextBlockEdit& request);

// The route for style ranges, document fonts and mixed-style paragraphs: sets the paragraph's
// text in the given style. The document gains the fonts and the content it writes.
RewriteResult rewrite_paragraph(cos::Document& document, std::size_t page_index,
                                const TextBlock& block, const std::vector<TextRun>& runs,
                                const std::optional<std::string>& replacement,
                                const ParagraphStyle& style, const RewriteHints& hints = {});

// The request's formatting as the paragraph rewrite takes it, and its hints for lines set again.
ParagraphStyle paragraph_style(const TextBlockEdit& request);
RewriteHints rewrite_hints(const TextBlockEdit& request);

// The paragraph rewrite for an edit request, as the write-back routes a paragraph to it:
// written or left as it was are alike success.
Result<void> rewrite_styled_paragraph(cos::Document& document, std::size_t page_index,
                                      const TextBlock& block, const std::vector<TextRun>& runs,
                                      const std::optional<std::string>& new_text,
                                      const TextBlockEdit& request);

// Text that only the styled rewrite can lay out (line feeds, marks, complex scripts, bidi
// controls), or whose family a built-in face matches.
bool needs_styled_rewrite(std::string_view text, std::string_view family_name);

// Whether the first run's full font program draws the characters of the text that its PDF
// encoding alone cannot.
bool font_program_covers_text(const cos::Document& document, const cos::Dictionary& fonts,
                              const TextRun& first, std::string_view text);

// Whether the first run's own font, as the page embeds it, draws every character of the text;
// a subset program lacks most glyphs that were not in the original text.
bool source_font_draws_text(const cos::Document& document, const cos::Dictionary& fonts,
                            const TextRun& first, std::string_view text);

// Whether some run differs from the first in font resource, size, horizontal scale or fill
// colour.
bool runs_differ(const std::vector<const TextRun*>& runs, const TextRun& first);

}  // namespace folionix::edit
