// The working state of the styled paragraph rewrite: the paragraph's text cut into styled pieces
// (each drawn by a copy of a source run with its formatting applied) and the font that draws each
// character. Lives for one call.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

inline constexpr std::size_t kMaxStyleRanges = 1024;
inline constexpr std::size_t kMaxFallbackPairs = 240;
inline constexpr std::size_t kMaxEagerFontEntries = 256;

// A copy of a source run with the formatting of its range and of the paragraph applied.
struct StyledRun {
    TextRun run;
    const StyleRange* range = nullptr;
    double fit = 1;          // width-fit factor of a re-encoded run
    double space_extra = 0;  // word spacing, in text space, that gives the source's word gaps
    double letter_extra = 0;  // character spacing, in text space, that gives its placed letters
    double raise = 0;        // page units the source run stood above its line (a raised mark)
    std::optional<std::size_t> source{};  // the page run it copies, when it copies one
};

// One character of the text to write and the font resource that draws it.
struct Placement {
    std::size_t run = 0;  // index into the styled runs
    char32_t ch = 0;
    std::size_t start = 0;  // bytes of the character in the text
    std::size_t length = 0;
    std::string font;
    // What the font draws for the character when it maps only a compatibility form of it (a
    // Kangxi radical for its ideograph), the character itself then written as ActualText;
    // empty: the character.
    std::string shown;
};

struct LoadedFont {
    cos::Dictionary dict;
    fonts::PdfFont font;
    double space = 0;  // advance of a space per unit of size
    // The paragraph's words this font showed in codes of their own, set again in them.
    KeptGlyphs kept;
};

struct StyledFonts {
    cos::Dictionary dict;                   // the page's Font dictionary, edited
    std::map<std::string, LoadedFont> map;  // by resource name
    std::optional<FallbackFonts> fallback;  // Type3 glyphs of characters no font could draw
    std::set<std::string> fallback_names;
    // Fonts taken only because no font of the page or like the run's drew a character: resource
    // name -> the standard font's or the fallback face's name.
    std::map<std::string, std::string> fallback_faces;
    // Faces embedded for letters a page font's subset lacks that are that font's own face (a
    // face built in under its name, the complete program it is a subset of): resource name ->
    // the page font's.
    std::map<std::string, std::string> own_faces;
    // Space advances by resource name, measured on a font's first load.
    std::map<std::string, double> spaces;
};

// The face that drew the last character, in text order, that needed a fallback face.
std::optional<std::string> last_fallback_face(const std::vector<Placement>& placements,
                                              const StyledFonts& fonts);

// Cuts the text into styled pieces, [start, end) bytes each, and returns one styled run per
// piece, in the same order. `ranges` are sorted by start.
std::vector<StyledRun> styled_runs(const std::string& text, const TextBlock& block,
                                   const std::vector<TextRun>& runs,
                                   const std::vector<const StyleRange*>& ranges,
                                   const ParagraphStyle& request,
                                   std::vector<std::pair<std::size_t, std::size_t>>& pieces);

// A font's space advance per unit of size, measured once per resource for the whole rewrite.
double cached_space_advance(std::map<std::string, double>& cache, const std::string& resource,
                            const fonts::PdfFont& font, const cos::Document& document,
                            const cos::Dictionary& font_entries);

// The page's fonts that the styled runs and the block draw with.
StyledFonts load_styled_fonts(const cos::Document& document, cos::Dictionary font_dict,
                              const std::vector<StyledRun>& styled, const TextBlock& block,
                              const std::vector<TextRun>& runs);

// The first font of the map, in name order, whose base font name reduces to the same name key as
// `font_name` and that can show the character; none when no font of that face can.
std::optional<std::string> find_font_by_name_key(
    const StyledFonts& fonts, std::string_view font_name,
    const std::function<bool(const std::string&)>& can_show);

// The runs that the indices name, in their order; indices past the run list are skipped.
std::vector<const TextRun*> source_runs(const std::vector<std::size_t>& indices,
                                        const std::vector<TextRun>& runs);

// Gives each character a font, embedding what the page lacks.
Result<std::vector<Placement>> place_characters(
    cos::Document& document, const std::string& text,
    const std::vector<std::pair<std::size_t, std::size_t>>& pieces,
    const std::vector<StyledRun>& styled, const ParagraphStyle& request, StyledFonts& fonts);

}  // namespace folionix::edit
