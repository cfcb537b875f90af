// What retyping a paragraph's lines reads once and shares between its steps: the old lines, the
// words set again, the lines' font and the page, and the measures every step takes of them.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/text/edit_progress.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/text_run.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit::retyping {

using Ops = std::vector<content::Operation>;

// One line of the old paragraph and what the retyping makes of it.
struct OldRetypeLine {
    const TextRun* run = nullptr;   // the line's first run
    const TextRun* last = nullptr;  // and its last
    bool single = true;             // drawn by one run: only such lines are written again
    std::string_view text;          // trimmed, as the paragraph's text has it
    std::size_t start = 0;          // in the paragraph's text
    std::size_t length = 0;      // of its part of the paragraph's text (a joining hyphen left out)
    std::string_view leading;    // white space the run draws before its first word
    bool glued_to_next = false;  // ends in a hyphen the paragraph's text joins across
    bool keeps_hyphen = false;   // which is a compound word's own and stays in the joined word
};

struct NewRetypeLine {
    std::vector<std::string> words;
    // For each word, how much wider than the line's other gaps the producer set the gap after
    // it (a sentence's space, the quad after a section's number), kept while the word ends as
    // it did and that gap stays on its line; 0 for a plain gap.
    std::vector<double> wide;
    bool glued_first = false;  // the first word continues a hyphenated one of the line before
    bool hyphen_stays = false;  // whose hyphen is the compound word's own: it stays when they join

    void push_back(std::string word, double wide_after) {
        words.push_back(std::move(word));
        wide.push_back(wide_after);
    }
    void push_front(std::string word, double wide_after) {
        words.insert(words.begin(), std::move(word));
        wide.insert(wide.begin(), wide_after);
    }
    void pop_back() {
        words.pop_back();
        wide.pop_back();
    }
    // What the wide gaps inside the line add to its width (the last word's gap is not on it).
    double kept_width() const {
        double sum = 0;
        for (std::size_t i = 0; i + 1 < wide.size(); ++i)
            sum += wide[i];
        return sum;
    }
};

// A stretch of a word, set in the lines' own font or, where that has no glyphs for it, in the
// fallback face.
struct WordPiece {
    std::string text;
    bool fallback = false;
};

// Letters the lines' own font has no glyphs for, set in an installed face of its family: the
// face's resource, per stretch of such letters the operations that show it and its advance in
// em, and each word that has some split into its pieces. The word's other letters stay in the
// lines' own font.
struct FallbackWords {
    std::string resource;
    std::map<std::string, std::pair<Ops, double>> pieces;
    std::map<std::string, std::vector<WordPiece>> words;
};

// The paragraph's lines, the page and the lines' shared font, read once per retyping.
struct RetypeContext {
    cos::Document& document;  // a copy the caller keeps only on success
    const std::vector<TextRun>& runs;
    const TextBlock& block;
    PageText page;
    std::vector<OldRetypeLine> lines;
    fonts::PdfFont font;
    cos::Dictionary font_dict;
    double space = kDefaultSpaceAdvance;  // per unit of size
    std::optional<std::string> space_bytes;
    double x_scale = 1;  // page units per text-space unit along the baseline
    // Added to every glyph's advance as character spacing (text space): the fit the producer
    // gave the letters when it placed each glyph a little closer than its width.
    double letter_fit = 0;
    cos::Dictionary fonts;  // the page's Font dictionary, a fallback face added to it
    std::optional<FallbackWords> fallback;
    std::optional<std::vector<Box>> drawings;  // the page's pictures and forms, read when asked
    // The page's visible runs outside the paragraph, listed once: every line asks for its room.
    std::optional<std::vector<std::size_t>> others;
    LineBreaking breaking = LineBreaking::Wrap;
    bool past_room = false;  // a line kept to one line would pass the page's edge or text beside
    ProgressStretch progress{};  // told as the lines are set; empty for a plan
    // Words the old lines showed in glyphs of their own (small caps), set in them again.
    KeptGlyphs kept{};
    // A justified right-to-left paragraph: its last line is flush with the right edge and
    // starts where the words leave it, every other line spans the measure from its left edge.
    bool right_to_left_justified = false;
};

// The width of a line of text as the run's state draws it, in page units; with `own_spacing`
// false, without the word spacing a justifying producer set.
double natural_width(const RetypeContext& c, const TextRun& run, std::string_view text,
                     bool own_spacing = true);

// How much narrower than the font's own each word space of the run's line may be set (see
// space_squeeze): the letter fit the producer put between the letters counts as space too.
double run_space_squeeze(const RetypeContext& c, const TextRun& run, const ProducerGaps& producer);

// The width of the font's own space as the run draws it, in page units, word spacing aside.
double plain_space(const RetypeContext& c, const TextRun& run);

// The word gaps the producer set on a line drawn by one run, each in page units from where the
// characters around its space start: TeX's interword glue is not the width of a space glyph, and
// its spaces are moves. A gap beyond none or twice the font's space is not a word space as set,
// but places the run reads wrongly, and is left out.
std::vector<double> word_gaps(const RetypeContext& c, const TextRun& run);

// The spaces a re-set ragged last line takes: those of the old last line; where it had none
// (one word), those of another last line of the page in the paragraph's font and size, one that
// starts at the paragraph's left, ends short of its edge and has nothing after it on its
// baseline: the producer set such lines at its natural spacing too.
double last_line_space_extra(const RetypeContext& c, const OldRetypeLine& last, double right,
                             double slack);

// The line's words, one space apart, after its own leading spaces.
std::string line_text(std::string_view leading, const NewRetypeLine& line);

// How far right the line may reach: the page's edge short of `margin`, or short of the text or
// picture nearest beside it.
double room_right(RetypeContext& c, const TextRun& line, double margin = kPageMargin);

}  // namespace folionix::edit::retyping
