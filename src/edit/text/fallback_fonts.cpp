#include "edit/text/fallback_fonts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "base/white_space.hpp"
#include "edit/text/type3_fallback.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

std::u32string characters_of(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

bool is_hebrew(char32_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F);
}

bool is_hebrew_mark(char32_t c) {
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 ||
           c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || c == 0xFB1E;
}

bool is_japanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool has_tag(const fonts::BuiltinFont& face, std::string_view tag) {
    return std::ranges::find(face.scripts, tag) != face.scripts.end();
}

Error hebrew_font_missing() {
    return Error::message(
        "this text needs Folionix's Hebrew fallback font (Noto Sans Hebrew), which this build "
        "doesn't include");
}

Error no_glyph(char32_t c) {
    std::string character;
    base::append_utf8(character, c);
    return Error::message(fmt::format(
        "the paragraph's font has no glyph for {} (U+{:04X}) and this build has no fallback "
        "font for it; choose a font that has it (Load font… or Installed fonts…), or use an "
        "official release, which includes Folionix's fallback fonts",
        character, static_cast<std::uint32_t>(c)));
}

// The refusal when no face draws the text: Japanese text needs the Japanese face this build
// lacks; else the first character that needs a glyph at all is named.
Error no_face_for(const std::u32string& all) {
    if (std::ranges::any_of(all, is_japanese))
        return japanese_font_missing();
    for (const char32_t c : all) {
        if (!base::is_white_space(c) && !fonts::winansi_byte(c))
            return no_glyph(c);
    }
    return japanese_font_missing();
}

// An installed face, held as a built-in one while its glyphs are drawn.
struct InstalledGlyphFace {
    std::shared_ptr<const std::vector<std::uint8_t>> program;
    std::string family;
    fonts::BuiltinFont face;
};

// The first Japanese face with a glyph for every character, if one has them all.
const fonts::BuiltinFont* japanese_face_for_all(const std::vector<fonts::BuiltinFont>& faces,
                                                const std::u32string& distinct) {
    for (const fonts::BuiltinFont& face : faces) {
        const auto has = [&](char32_t c) { return fonts::glyph_outline(face.data, c).has_value(); };
        if (std::ranges::all_of(distinct, has))
            return &face;
    }
    return nullptr;
}

// The installed face fontconfig finds for this one character, reusing one already taken.
const fonts::BuiltinFont* installed_face_with(std::deque<InstalledGlyphFace>& taken, char32_t c) {
    for (const InstalledGlyphFace& known : taken) {
        if (fonts::glyph_outline(known.face.data, c))
            return &known.face;
    }
    std::string one;
    base::append_utf8(one, c);
    auto found = fonts::fallback_face(fonts::FaceRequest{}, one);
    if (!found || !found->program || !fonts::glyph_outline(*found->program, c))
        return nullptr;
    InstalledGlyphFace& kept = taken.emplace_back();
    kept.program = std::move(found->program);
    kept.family = std::move(found->family);
    kept.face = fonts::BuiltinFont{kept.family, "Regular", {}, *kept.program, {}};
    return &kept.face;
}

}  // namespace

Error japanese_font_missing() {
    return Error::message(
        "this text needs Folionix's Japanese fallback font, which this build doesn't include "
        "(official releases do)");
}

FallbackFaces builtin_fallback_faces() {
    FallbackFaces faces;
    faces.japanese = fonts::japanese_faces();
    for (const fonts::BuiltinFont& face : fonts::BUILTIN_FONTS) {
        if (has_tag(face, "Hebr")) {
            faces.hebrew = face;
            break;
        }
    }
    faces.installed = true;
    return faces;
}

Result<FallbackFonts> build_fallback_fonts(cos::Document& document, cos::Dictionary& font_resources,
                                           std::string_view text) {
    return build_fallback_fonts(document, font_resources, text, builtin_fallback_faces());
}

Result<FallbackFonts> build_fallback_fonts(cos::Document& document, cos::Dictionary& font_resources,
                                           std::string_view text, const FallbackFaces& faces) {
    const std::u32string all = characters_of(text);
    const bool hebrew = std::ranges::any_of(all, is_hebrew);
    if (hebrew && std::ranges::any_of(all, is_hebrew_mark))
        return std::unexpected(Error::message(
            "Hebrew points (niqqud) can't be written into a PDF yet; type the text without them"));
    // A variation selector draws nothing: the glyph of its character shows it.
    std::u32string distinct;
    for (const char32_t c : all) {
        if (!base::is_variation_selector(c) && distinct.find(c) == std::u32string::npos)
            distinct.push_back(c);
    }
    if (distinct.empty())
        return std::unexpected(Error::message("replacement text is empty"));

    // Hebrew is drawn from the Hebrew face. Everything else is drawn by one Japanese face that
    // has every character, so the text keeps one look. Where none has them all, each character
    // comes from the first Japanese face that has it, else from an installed face that has it:
    // one face lacking a letter (Arabic letters a subset lacked) never refuses the rest.
    std::deque<InstalledGlyphFace> installed;
    using FaceGroup = std::pair<const fonts::BuiltinFont*, std::u32string>;
    std::vector<FaceGroup> groups;
    if (!hebrew) {
        if (const fonts::BuiltinFont* one = japanese_face_for_all(faces.japanese, distinct))
            groups.emplace_back(one, distinct);
    }
    const std::u32string one_by_one = groups.empty() ? distinct : std::u32string{};
    for (const char32_t c : one_by_one) {
        const fonts::BuiltinFont* face = nullptr;
        if (hebrew) {
            if (!faces.hebrew)
                return std::unexpected(hebrew_font_missing());
            face = &*faces.hebrew;
        } else {
            for (const fonts::BuiltinFont& candidate : faces.japanese) {
                if (fonts::glyph_outline(candidate.data, c)) {
                    face = &candidate;
                    break;
                }
            }
            if (!face && faces.installed)
                face = installed_face_with(installed, c);
            // A space or a character no face has is drawn by the first face, which refuses
            // what it can't draw.
            if (!face && !faces.japanese.empty())
                face = &faces.japanese.front();
            if (!face)
                return std::unexpected(no_face_for(all));
        }
        const auto group = std::ranges::find(groups, face, &FaceGroup::first);
        if (group == groups.end())
            groups.emplace_back(face, std::u32string(1, c));
        else
            group->second.push_back(c);
    }

    // Every glyph is drawn before anything is written, so that a refusal leaves no font behind.
    std::vector<std::vector<FallbackGlyph>> drawn;
    for (const auto& [face, characters] : groups) {
        std::vector<FallbackGlyph>& glyphs = drawn.emplace_back();
        for (std::size_t i = 0; i < characters.size(); ++i) {
            auto procedure = fallback_glyph_procedure(*face, characters[i]);
            if (!procedure)
                return std::unexpected(procedure.error());
            glyphs.push_back(FallbackGlyph{
                std::move(procedure->procedure), procedure->advance, characters[i],
                static_cast<std::uint8_t>(i % kGlyphsPerFallbackFont + 1)});
        }
    }

    FallbackFonts out;
    out.family = std::string(groups.front().first->family);
    const std::string_view font_name = hebrew ? "FXHebrew" : "FXJapanese";
    const std::string_view prefix = hebrew ? "FXHe" : "FXJp";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const fonts::BuiltinFont& face = *groups[g].first;
        const std::vector<FallbackGlyph>& glyphs = drawn[g];
        for (std::size_t start = 0; start < glyphs.size(); start += kGlyphsPerFallbackFont) {
            const std::size_t end = std::min(glyphs.size(), start + kGlyphsPerFallbackFont);
            const std::vector<FallbackGlyph> group(
                glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                glyphs.begin() + static_cast<std::ptrdiff_t>(end));
            const std::size_t font_index = out.fonts.size();
            out.fonts.push_back(
                write_fallback_font(document, font_resources, face, group, font_name, prefix));
            out.faces.emplace_back(face.family);
            for (const FallbackGlyph& glyph : group) {
                out.codes[glyph.character] = {font_index, glyph.code};
                out.advances.emplace_back(glyph.character, glyph.advance);
            }
        }
    }
    return out;
}

}  // namespace folionix::edit
