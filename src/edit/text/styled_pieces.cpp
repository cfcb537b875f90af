#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "edit/text/compatibility_forms.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/styled_refusals.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/styled_paragraph.hpp"
#include "edit/text/text_diff.hpp"
#include "edit/text/wrap_lines.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/font_embedding.hpp"
#include "fonts/font_name.hpp"
#include "fonts/font_program.hpp"
#include "fonts/name_table.hpp"
#include "fonts/subset_text.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

std::string without_hyphens(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c != '-')
            out += c;
    }
    return out;
}

// The standard font a piece is set in, when its range or the paragraph asks for one.
std::optional<StandardFontChoice> piece_standard_font(const TextRun& run, const StyleRange* range,
                                                      const ParagraphStyle& request) {
    if (range && range->standard_font)
        return range->standard_font;
    if (request.standard_font)
        return request.standard_font;
    if (!request.bold)
        return std::nullopt;
    const StandardFontChoice face =
        substitute_face(run.font_name, run.font_flags, run.bold, run.italic);
    return StandardFontChoice{face.family, *request.bold, face.italic};
}

// How far the run stands above the baseline of its line in the block, the baseline of the
// line's largest type: a footnote mark raised by the text matrix or by Ts keeps its height when
// the line is set again. Lines are set upright, so a turned paragraph has none.
double raise_in_line(const TextBlock& block, const std::vector<TextRun>& runs, std::size_t run) {
    if (std::abs(block.angle) > 0.01)
        return 0;
    for (const std::vector<std::size_t>& line : block.lines) {
        if (std::ranges::find(line, run) == line.end())
            continue;
        const TextRun* base = nullptr;
        for (const std::size_t i : line) {
            if (i < runs.size() && (!base || runs[i].font_size > base->font_size))
                base = &runs[i];
        }
        return base ? runs[run].origin[1] - base->origin[1] : 0;
    }
    return 0;
}

StyledRun make_styled_run(const TextRun& source, const StyleRange* range,
                          const ParagraphStyle& request) {
    StyledRun styled{source, range, 1};
    TextRun& run = styled.run;
    if (const auto standard = piece_standard_font(run, range, request)) {
        run.font_name =
            std::string(standard_font_name(standard->family, standard->bold, standard->italic));
        run.font_resource = "FXRange" + without_hyphens(run.font_name);
        run.state.font_resource = run.font_resource;
        run.bold = standard->bold;
        run.italic = standard->italic;
    }
    if (!range)
        return styled;
    const double scale = std::max(1e-6, run.unit_height);
    if (range->font_resource) {
        run.font_resource = *range->font_resource;
        run.state.font_resource = run.font_resource;
    }
    if (range->font_size)
        run.font_size = *range->font_size;
    if (range->color) {
        run.fill_colour = *range->color;
        run.state.fill_colour_ops = {content::Operation::make(
            "rg", {content_number((*range->color)[0]), content_number((*range->color)[1]),
                   content_number((*range->color)[2])})};
    }
    if (range->char_spacing)
        run.state.char_spacing = *range->char_spacing / scale;
    if (range->horizontal_scale)
        run.state.horizontal_scale = std::clamp(*range->horizontal_scale / 100, 0.1, 10.0);
    return styled;
}

void load_into_map(const cos::Document& document, StyledFonts& fonts, const std::string& name,
                   const cos::Dictionary& dict) {
    auto font = load_font_from_dictionary(document, dict);
    if (!font)
        return;
    const double space = cached_space_advance(fonts.spaces, name, *font, document, fonts.dict);
    fonts.map.insert_or_assign(name, LoadedFont{dict, std::move(*font), space, {}});
}

bool load_entry(const cos::Document& document, StyledFonts& fonts, const std::string& name) {
    const cos::Object* value = fonts.dict.get(name);
    if (!value)
        return false;
    auto dict = dictionary_of(document, *value);
    if (!dict)
        return false;
    load_into_map(document, fonts, name, *dict);
    return fonts.map.contains(name);
}

// Who can draw what, asked once per font and character.
class FontCoverage {
  public:
    FontCoverage(const cos::Document& document, const StyledFonts& fonts)
        : document_(document), fonts_(fonts) {}

    bool can_show(const std::string& name, std::string_view ch) {
        const auto key = std::pair{name, std::string(ch)};
        if (const auto found = known_.find(key); found != known_.end())
            return found->second;
        const auto font = fonts_.map.find(name);
        bool answer = false;
        if (font != fonts_.map.end()) {
            // Opening a font's program means inflating it, megabytes for a CJK face: once a font.
            const auto glyphs =
                glyphs_.try_emplace(name, document_, font->second.dict, font->second.font).first;
            answer = font_draws_words(font->second.font, glyphs->second, ch);
        }
        known_.emplace(key, answer);
        return answer;
    }

  private:
    const cos::Document& document_;
    const StyledFonts& fonts_;
    std::map<std::pair<std::string, std::string>, bool> known_;
    std::map<std::string, fonts::EmbeddedGlyphs, std::less<>> glyphs_;
};

std::string subset_free_name(std::string_view name) {
    const std::size_t plus = name.rfind('+');
    return std::string(plus == std::string_view::npos ? name : name.substr(plus + 1));
}

// Embeds a subset of a program for the paragraph's new text, only when its licence allows
// embedding: the glyphs of every character of `text` the face has, so that each later letter
// the paragraph's own font lacks finds its glyph in the same subset.
Error installed_font_not_loaded() {
    return Error::message("the installed font could not be loaded");
}

Result<std::optional<std::string>> embed_program(cos::Document& document, StyledFonts& fonts,
                                                 std::span<const std::uint8_t> program,
                                                 std::string_view face_name, std::string_view text,
                                                 Error (*missing)()) {
    if (!fonts::check_embeddable(program))
        return std::optional<std::string>{};
    auto name = fonts::embed_font_subset_for_text(document, fonts.dict, program, face_name, text);
    if (!name)
        return std::unexpected(Error::message(name.error().to_string()));
    if (!load_entry(document, fonts, *name))
        return std::unexpected(missing());
    return std::optional<std::string>{*name};
}

fonts::FaceRequest run_face_request(const cos::Document& document, const StyledFonts& fonts,
                                    const TextRun& run) {
    const auto own = fonts.map.find(run.font_resource);
    return face_request_for_run(document, own != fonts.map.end() ? &own->second.dict : nullptr,
                                run.font_name, run.font_flags, run.bold, run.italic);
}

// Installed faces taken for a few missing letters stay below this; a larger face (a CJK
// collection's) gives its glyphs through the fallback glyph fonts instead.
constexpr std::size_t kMaxWholeInstalledFace = 4u << 20;

// An installed face of the run's kind (serif, sans or typewriter, its weight and slant) that
// draws the character, embedded once per face as a subset for `text`: a subset lacking a letter
// gets it from a face like its own, never from an unembedded standard font. None when nothing
// installed (or small enough to take) has it.
Result<std::optional<std::string>> installed_face_for(
    cos::Document& document, StyledFonts& fonts, const TextRun& run, std::string_view ch,
    std::string_view text, std::map<std::string, std::string>& embedded) {
    fonts::FaceRequest request = run_face_request(document, fonts, run);
    auto face = fonts::fallback_face(request, ch);
    // The run's own family may be a collection too large to embed (a CJK face for a Latin
    // letter typed into Chinese text): a face of the same kind, asked for without the family,
    // draws the letter instead.
    if (face && face->program && face->program->size() > kMaxWholeInstalledFace) {
        request.family.clear();
        face = fonts::fallback_face(request, ch);
    }
    if (!face || !face->program || face->program->size() > kMaxWholeInstalledFace)
        return std::optional<std::string>{};
    const std::string key = face->postscript_name.empty() ? face->family : face->postscript_name;
    std::optional<std::string> name;
    if (const auto known = embedded.find(key); known != embedded.end())
        name = known->second;
    else
        name = FOLIONIX_TRY(embed_program(document, fonts, *face->program, key, text,
                                          installed_font_not_loaded));
    if (!name)
        return name;
    embedded.emplace(key, *name);
    // The run's own family installed whole: its letters are the page font's face.
    if (!request.family.empty() &&
        fonts::font_name_key(face->family) == fonts::font_name_key(request.family))
        fonts.own_faces.emplace(*name, run.font_resource);
    return name;
}

// Sets the CJK characters among `needing` (placements no page font draws) in an installed face
// of each run's kind, embedded as one subset per run font: a character missing from a Song
// subset comes from a Song face, not from the Gothic fallback glyphs. Those placed are taken out
// of `needing`; the rest (no such face, another script) stay for the fallback glyphs.
Result<void> place_cjk_in_installed_subsets(cos::Document& document, StyledFonts& fonts,
                                            FontCoverage& coverage, const std::string& text,
                                            const std::vector<StyledRun>& styled,
                                            std::vector<Placement>& placements,
                                            std::vector<std::size_t>& needing) {
    std::map<std::string, std::vector<std::size_t>> by_font;  // run font -> its placements
    std::set<std::size_t> placed;
    for (const std::size_t index : needing) {
        if (is_cjk_text(placements[index].ch))
            by_font[styled[placements[index].run].run.font_resource].push_back(index);
    }
    for (const auto& [resource, indices] : by_font) {
        const TextRun& run = styled[placements[indices.front()].run].run;
        std::string characters;
        for (const std::size_t index : indices) {
            const std::string_view ch =
                std::string_view(text).substr(placements[index].start, placements[index].length);
            if (characters.find(ch) == std::string::npos)
                characters += ch;
        }
        const auto face = fonts::fallback_face(run_face_request(document, fonts, run), characters);
        if (!face || !face->program)
            continue;
        const std::string rows[] = {characters};
        auto subset = fonts::embed_text_rows(document, fonts.dict, *face->program,
                                             face->postscript_name, rows, run.font_size);
        if (!subset || !load_entry(document, fonts, subset->resource))
            continue;
        fonts.fallback_faces[subset->resource] = face->family;
        for (const std::size_t index : indices) {
            Placement& p = placements[index];
            if (!coverage.can_show(subset->resource,
                                   std::string_view(text).substr(p.start, p.length)))
                continue;
            p.font = subset->resource;
            placed.insert(index);
        }
    }
    std::erase_if(needing, [&](std::size_t index) { return placed.contains(index); });
    return {};
}

// How many bytes at the start of `text` are a ligature's letters that the font draws as its
// ligature glyph though not the first of them alone; 0 else.
std::size_t ligature_drawn_alone(const StyledFonts& fonts, FontCoverage& coverage,
                                 const std::string& name, std::string_view text) {
    const auto font = fonts.map.find(name);
    if (font == fonts.map.end())
        return 0;
    const std::size_t letters = font->second.font.ligature_length(text);
    if (letters == 0 || coverage.can_show(name, text.substr(0, 1)) ||
        !coverage.can_show(name, text.substr(0, letters)))
        return 0;
    return letters;
}

// A tab in a run whose font draws no tab: a page reads its tab from ActualText over a space.
bool tab_drawn_as_space(const StyledFonts& fonts, FontCoverage& coverage, const std::string& name,
                        std::string_view ch) {
    return ch == "\t" && fonts.map.contains(name) && !coverage.can_show(name, ch);
}

// The letters of a Latin ligature character (U+FB00 to U+FB06); empty for any other.
std::string_view latin_ligature_letters(char32_t ch) {
    static constexpr std::string_view kLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    return ch >= 0xFB00 && ch <= 0xFB06 ? kLetters[ch - 0xFB00] : std::string_view{};
}

// A font of the face and the compatibility form of `ch` it draws, when no font of the page maps
// `ch` itself: first the font the old text showed `ch` in (a run read from its ActualText), then
// the run's own, then the face's other fonts.
std::optional<std::pair<std::string, std::string>> compatibility_glyph(
    const StyledFonts& fonts, FontCoverage& coverage, const std::vector<StyledRun>& styled,
    const std::string& own, const std::string& key, char32_t ch) {
    const std::vector<char32_t>& forms = compatibility_forms(ch);
    if (forms.empty())
        return std::nullopt;
    std::string text;
    base::append_utf8(text, ch);
    for (const auto& entry : fonts.map) {
        if (coverage.can_show(entry.first, text))
            return std::nullopt;
    }
    std::vector<std::string> candidates;
    const auto add = [&](const std::string& name) {
        if (fonts.map.contains(name) && std::ranges::find(candidates, name) == candidates.end())
            candidates.push_back(name);
    };
    for (const StyledRun& s : styled) {
        if (s.run.from_actual_text && s.run.text == text)
            add(s.run.font_resource);
    }
    add(own);
    for (const auto& [name, loaded] : fonts.map) {
        if (fonts::font_name_key(loaded.font.name) == key)
            add(name);
    }
    for (const std::string& name : candidates) {
        for (const char32_t form : forms) {
            std::string shown;
            base::append_utf8(shown, form);
            if (coverage.can_show(name, shown))
                return std::pair{name, shown};
        }
    }
    return std::nullopt;
}

}  // namespace

double cached_space_advance(std::map<std::string, double>& cache, const std::string& resource,
                            const fonts::PdfFont& font, const cos::Document& document,
                            const cos::Dictionary& font_entries) {
    if (const auto known = cache.find(resource); known != cache.end())
        return known->second;
    const double space = space_advance(document, font_entries, font);
    cache.emplace(resource, space);
    return space;
}

std::optional<std::string> find_font_by_name_key(
    const StyledFonts& fonts, std::string_view font_name,
    const std::function<bool(const std::string&)>& can_show) {
    const std::string key = fonts::font_name_key(font_name);
    for (const auto& [name, loaded] : fonts.map) {
        if (fonts::font_name_key(loaded.font.name) == key && can_show(name))
            return name;
    }
    return std::nullopt;
}

std::vector<StyledRun> styled_runs(const std::string& text, const TextBlock& block,
                                   const std::vector<TextRun>& runs,
                                   const std::vector<const StyleRange*>& ranges,
                                   const ParagraphStyle& request,
                                   std::vector<std::pair<std::size_t, std::size_t>>& pieces) {
    std::vector<StyledRun> styled;
    const TextRun& first = runs[block.runs.front()];
    for (const RunSpan& span : diff_text(block, text)) {
        std::vector<std::size_t> cuts{span.start, span.end};
        for (const StyleRange* range : ranges) {
            for (const std::size_t point : {range->start, range->end}) {
                if (span.start <= point && point < span.end)
                    cuts.push_back(point);
            }
        }
        std::ranges::sort(cuts);
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        const TextRun& source = span.run < runs.size() ? runs[span.run] : first;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const std::size_t from = cuts[i];
            const auto range = std::ranges::find_if(
                ranges, [&](const StyleRange* r) { return r->start <= from && from < r->end; });
            styled.push_back(
                make_styled_run(source, range == ranges.end() ? nullptr : *range, request));
            if (span.run < runs.size()) {
                styled.back().raise = raise_in_line(block, runs, span.run);
                styled.back().source = span.run;
            }
            pieces.emplace_back(from, cuts[i + 1]);
        }
    }
    return styled;
}

StyledFonts load_styled_fonts(const cos::Document& document, cos::Dictionary font_dict,
                              const std::vector<StyledRun>& styled, const TextBlock& block,
                              const std::vector<TextRun>& runs) {
    StyledFonts fonts;
    fonts.dict = std::move(font_dict);
    for (const StyledRun& s : styled) {
        if (s.run.font_resource.starts_with("FXRange"))
            fonts.dict.set(s.run.font_resource, standard_font_dictionary(s.run.font_name));
    }
    std::size_t taken = 0;
    std::vector<std::string> names;
    for (const auto& [key, value] : fonts.dict) {
        if (taken++ == kMaxEagerFontEntries)
            break;
        names.push_back(lossy_utf8(key));
    }
    for (const std::string& name : names)
        load_entry(document, fonts, name);
    for (const std::size_t index : block.runs) {
        if (index < runs.size() && !fonts.map.contains(runs[index].font_resource))
            load_entry(document, fonts, runs[index].font_resource);
    }
    return fonts;
}

namespace {

// The complete program behind a page font (none when the page holds only a subset), read
// once, and the copy embedded from it once a character it maps needs it.
struct SourceProgram {
    std::optional<cos::Bytes> program;
    std::optional<std::string> embedded;
};

// What choosing the characters' fonts keeps from one character to the next.
struct CharacterChoice {
    CharacterChoice(const cos::Document& document, const StyledFonts& fonts)
        : coverage(document, fonts) {}

    FontCoverage coverage;
    std::map<std::string, std::string> installed;  // candidate face name -> resource
    std::map<std::string, SourceProgram> from_source;  // by the run's font resource
    std::vector<Placement> placements;
    // Characters that only a fallback glyph can draw, placed once every font choice is known.
    std::vector<std::size_t> needing_fallback;
    std::set<std::pair<std::string, char32_t>> fallback_pairs;
};

// A face embedded for a character the run's font can't draw: one built in under the same name,
// the source font's complete program when the page font is a subset of it, or an installed face
// like it for a letter of the font's own encoding.
Result<std::optional<std::string>> embedded_face_for(CharacterChoice& choice,
                                                     cos::Document& document, StyledFonts& fonts,
                                                     const TextRun& run, std::string_view ch,
                                                     const std::string& text) {
    FontCoverage& coverage = choice.coverage;
    std::map<std::string, std::string>& installed = choice.installed;
    std::optional<std::string> found;
    // A face built in under the same name.
    for (const fonts::BuiltinFont& face : fonts::matching_fonts(run.font_name)) {
        if (!fonts::font_maps_text(face.data, ch))
            continue;
        const std::string face_key =
            std::string(face.family) + " " + std::string(face.style);
        if (const auto known = installed.find(face_key); known != installed.end()) {
            found = known->second;
            break;
        }
        const auto name =
            FOLIONIX_TRY(embed_program(document, fonts, face.data, face.family, text,
                                       error_full_source_font_not_loaded));
        if (name) {
            installed.emplace(face_key, *name);
            fonts.own_faces.emplace(*name, run.font_resource);
            found = name;
            break;
        }
    }
    // The source font's complete program, when the page font is a subset of it: embedded
    // only for a character it maps, so a character it lacks adds no unused font.
    if (!found) {
        auto known = choice.from_source.find(run.font_resource);
        if (known == choice.from_source.end())
            known = choice.from_source
                        .emplace(run.font_resource,
                                 SourceProgram{reusable_font_program(document, fonts.dict,
                                                                     run.font_resource),
                                               std::nullopt})
                        .first;
        SourceProgram& source = known->second;
        if (source.program && fonts::font_maps_text(*source.program, ch)) {
            if (!source.embedded) {
                const auto family = fonts::family_name(*source.program);
                const std::string face = family ? family->family : run.font_name;
                source.embedded =
                    FOLIONIX_TRY(embed_program(document, fonts, *source.program, face, text,
                                               error_source_font_not_loaded));
                if (source.embedded)
                    fonts.own_faces.emplace(*source.embedded, run.font_resource);
            }
            found = source.embedded;
        }
    }
    // Letters of the font's own encoding (the "Q" a subset lacks) come from an installed
    // face like it; other characters go to the fallback glyphs, which keep right-to-left
    // text in visual order.
    if (!found && !has_non_winansi_char(ch)) {
        auto face =
            FOLIONIX_TRY(installed_face_for(document, fonts, run, ch, text, installed));
        if (face && coverage.can_show(*face, ch))
            found = std::move(face);
    }
    return found;
}

// Places a character the run's own font can't draw: in a sibling subset of its face, as the
// compatibility form or the letters the page draws it by, in an embedded face, in the fallback
// glyphs, or else in the standard font that stands in for the run's.
Result<void> place_in_other_font(CharacterChoice& choice, cos::Document& document,
                                 const std::vector<StyledRun>& styled, StyledFonts& fonts,
                                 const std::string& text, const TextRun& run, char32_t code_point,
                                 std::string_view ch, Placement placement) {
    FontCoverage& coverage = choice.coverage;
    std::vector<Placement>& placements = choice.placements;
    // Another resource of the same face (a sibling subset) may hold the glyph.
    const std::string key = fonts::font_name_key(run.font_name);
    std::optional<std::string> found = find_font_by_name_key(
        fonts, run.font_name, [&](const std::string& name) { return coverage.can_show(name, ch); });
    // A page that maps the ideograph's glyph to a compatibility form of it (a Kangxi
    // radical) and reads the ideograph from ActualText: that glyph again, where no font
    // maps the ideograph itself.
    if (!found) {
        if (auto form = compatibility_glyph(fonts, coverage, styled, run.font_resource,
                                            key, code_point)) {
            placement.font = std::move(form->first);
            placement.shown = std::move(form->second);
            placements.push_back(std::move(placement));
            return {};
        }
    }
    // A ligature character no font maps alone (a map that gives the ffi glyph as "ﬀ"
    // and "i"): its letters in the run's own font, the character kept as ActualText.
    if (!found) {
        const std::string_view letters = latin_ligature_letters(code_point);
        if (!letters.empty() && coverage.can_show(run.font_resource, letters)) {
            placement.shown = std::string(letters);
            placements.push_back(std::move(placement));
            return {};
        }
    }
    if (!found)
        found = FOLIONIX_TRY(embedded_face_for(choice, document, fonts, run, ch, text));
    if (found) {
        placement.font = *found;
    } else if (has_non_winansi_char(ch)) {
        const auto pair = std::pair{subset_free_name(run.font_name), code_point};
        if (!choice.fallback_pairs.contains(pair) &&
            choice.fallback_pairs.size() == kMaxFallbackPairs)
            return std::unexpected(
                Error::message("the replacement has too many fallback glyphs"));
        choice.fallback_pairs.insert(pair);
        choice.needing_fallback.push_back(placements.size());
    } else {
        const StandardFontChoice face =
            substitute_face(run.font_name, run.font_flags, run.bold, run.italic);
        const std::string_view standard =
            standard_font_name(face.family, face.bold, face.italic);
        placement.font = add_standard_font(document, fonts.dict, standard);
        load_entry(document, fonts, placement.font);
        fonts.fallback_faces[placement.font] = std::string(standard);
    }
    placements.push_back(std::move(placement));
    return {};
}

// Places the characters of piece `p`: a line feed as it is, a character in the font its range
// or the paragraph chose, letters the run's font draws only as one ligature glyph, and a
// character the run's font draws in it; the others in another font.
Result<void> place_piece(CharacterChoice& choice, cos::Document& document, const std::string& text,
                         std::pair<std::size_t, std::size_t> piece, std::size_t p,
                         const std::vector<StyledRun>& styled, const ParagraphStyle& request,
                         StyledFonts& fonts) {
    FontCoverage& coverage = choice.coverage;
    std::vector<Placement>& placements = choice.placements;
    const TextRun& run = styled[p].run;
    const StyleRange* range = styled[p].range;
    for (std::size_t pos = piece.first; pos < piece.second;) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        // A variation selector is placed with its character: it picks that glyph.
        const std::size_t length =
            std::min(base::selected_character_length(text, pos), piece.second - pos);
        const std::string_view ch = std::string_view(text).substr(pos, length);
        Placement placement{p, step.code_point, pos, length, run.font_resource, {}};
        pos += length;
        if (step.code_point == '\n') {
            placements.push_back(std::move(placement));
            continue;
        }
        const std::optional<std::string>& chosen =
            range && range->font_resource ? range->font_resource : request.font_resource;
        if (chosen) {
            if (!coverage.can_show(*chosen, ch))
                return std::unexpected(Error::message(
                    fmt::format("the selected font resource {} cannot show U+{:04X}", *chosen,
                                static_cast<std::uint32_t>(step.code_point))));
            placement.font = *chosen;
            placements.push_back(std::move(placement));
            continue;
        }
        // Letters the run's font draws only together, as its ligature glyph (a TeX subset
        // that keeps "fl" and no "f"), stay in that font, which writes them as that glyph.
        if (const std::size_t letters =
                ligature_drawn_alone(fonts, coverage, run.font_resource,
                                     std::string_view(text).substr(
                                         placement.start, piece.second - placement.start));
            letters > 0) {
            for (std::size_t at = placement.start; at < placement.start + letters; ++at)
                placements.push_back({p, static_cast<unsigned char>(text[at]), at, 1,
                                      run.font_resource, {}});
            pos = placement.start + letters;
            continue;
        }
        // A tab the run's font has no glyph for is drawn as the producer drew it: the
        // space glyph (or a space's move), the tab kept as the span's ActualText.
        if (tab_drawn_as_space(fonts, coverage, run.font_resource, ch)) {
            placement.shown = " ";
            placements.push_back(std::move(placement));
            continue;
        }
        // A word space stays with its run, drawn as a move where the font has no space
        // glyph: it never takes a font of its own.
        if (coverage.can_show(run.font_resource, ch) ||
            (step.code_point == U' ' && fonts.map.contains(run.font_resource))) {
            placements.push_back(std::move(placement));
            continue;
        }
        FOLIONIX_TRY_VOID(place_in_other_font(choice, document, styled, fonts, text, run,
                                              step.code_point, ch, std::move(placement)));
    }
    return {};
}

// The characters only fallback glyphs can draw get the fallback font that holds each.
Result<void> place_fallback_glyphs(cos::Document& document, StyledFonts& fonts,
                                   const std::string& text, std::vector<Placement>& placements,
                                   const std::vector<std::size_t>& needing_fallback) {
    if (!needing_fallback.empty()) {
        std::string fallback_text;
        for (const std::size_t index : needing_fallback) {
            const Placement& p = placements[index];
            fallback_text.append(text, p.start, p.length);
        }
        fonts.fallback = FOLIONIX_TRY(build_fallback_fonts(document, fonts.dict, fallback_text));
        if (fonts.fallback->fonts.empty())
            return std::unexpected(japanese_font_missing());
        fonts.fallback_names.insert(fonts.fallback->fonts.begin(), fonts.fallback->fonts.end());
        for (std::size_t i = 0; i < fonts.fallback->fonts.size(); ++i)
            fonts.fallback_faces[fonts.fallback->fonts[i]] = fonts.fallback->faces[i];
        for (const std::size_t index : needing_fallback) {
            Placement& p = placements[index];
            const auto code = fonts.fallback->codes.find(p.ch);
            if (code == fonts.fallback->codes.end())
                return std::unexpected(error_fallback_font_not_loaded());
            p.font = fonts.fallback->fonts[code->second.first];
        }
    }
    return {};
}

}  // namespace

Result<std::vector<Placement>> place_characters(
    cos::Document& document, const std::string& text,
    const std::vector<std::pair<std::size_t, std::size_t>>& pieces,
    const std::vector<StyledRun>& styled, const ParagraphStyle& request, StyledFonts& fonts) {
    CharacterChoice choice(document, fonts);
    for (std::size_t p = 0; p < pieces.size(); ++p)
        FOLIONIX_TRY_VOID(
            place_piece(choice, document, text, pieces[p], p, styled, request, fonts));
    FOLIONIX_TRY_VOID(place_cjk_in_installed_subsets(document, fonts, choice.coverage, text,
                                                     styled, choice.placements,
                                                     choice.needing_fallback));
    FOLIONIX_TRY_VOID(
        place_fallback_glyphs(document, fonts, text, choice.placements, choice.needing_fallback));
    return std::move(choice.placements);
}

std::optional<std::string> last_fallback_face(const std::vector<Placement>& placements,
                                              const StyledFonts& fonts) {
    for (auto p = placements.rbegin(); p != placements.rend(); ++p) {
        const auto face = fonts.fallback_faces.find(p->font);
        if (face != fonts.fallback_faces.end())
            return face->second;
    }
    return std::nullopt;
}

}  // namespace folionix::edit
