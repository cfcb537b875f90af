#include "edit/text/document_fonts.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/try.hpp"
#include "edit/page_object.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_run.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/font_embedding.hpp"
#include "fonts/font_program.hpp"
#include "fonts/name_table.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/program_glyphs.hpp"
#include "fonts/sfnt_unicode_map.hpp"

namespace folionix::edit {
namespace {

std::string without_subset_tag(std::string_view name) {
    const std::size_t plus = name.rfind('+');
    return std::string(plus == std::string_view::npos ? name : name.substr(plus + 1));
}

// The fonts service's refusal, its text unchanged.
std::unexpected<Error> font_refusal(const fonts::Error& error) {
    return std::unexpected(Error::message(error.to_string()));
}

using ProgramOf = std::optional<cos::Bytes> (*)(const cos::Document&, const cos::Dictionary&);
// Reshapes a font's program for drawing elsewhere; gives the codes drawn by private characters.
using ReshapeProgram = fonts::CodeCharacterMap (*)(cos::Bytes&, const fonts::PdfFont&);

// Subset TrueType programs often map their glyphs only by code (a symbol or Macintosh map, or a
// composite font's glyph ids with no character map at all), so a
// rasteriser that looks glyphs up by character finds none: the program gets a Unicode map of
// what the page's codes read as. A glyph whose character another glyph takes (a small cap read
// as its lower-case letter) is mapped from a private character, which the codes drawing it
// are given.
fonts::CodeCharacterMap map_codes_by_character(cos::Bytes& program, const fonts::PdfFont& font) {
    fonts::CodeCharacterMap map = fonts::code_character_map(fonts::code_glyphs(program, font));
    if (map.glyphs.empty())
        return {};
    auto mapped = fonts::with_unicode_map(program, map.glyphs);
    if (!mapped)
        return {};
    program = std::move(*mapped);
    return map;
}

// The page's font resources with the program `program_of` finds, within `budget` bytes.
Result<std::vector<DocumentFont>> page_fonts_with(const cos::Document& document,
                                                  std::size_t page_index, ProgramOf program_of,
                                                  std::size_t& budget,
                                                  ReshapeProgram reshape = nullptr) {
    const PageRef page = FOLIONIX_TRY(page_at(document, page_index));
    std::vector<DocumentFont> out;
    const cos::Object* resources_value = page.dict.get("Resources");
    const auto resources = resources_value ? document.resolve_dict(*resources_value) : std::nullopt;
    const cos::Object* fonts_value = resources ? resources->get("Font") : nullptr;
    const auto fonts = fonts_value ? document.resolve_dict(*fonts_value) : std::nullopt;
    if (!fonts)
        return out;
    std::size_t looked_at = 0;
    for (const auto& [key, value] : *fonts) {
        if (looked_at++ == kMaxListedFontResources)
            break;
        const auto font = document.resolve_dict(value);
        if (!font)
            continue;
        auto program = program_of(document, *font);
        if (!program || program->size() > budget)
            continue;
        budget -= program->size();
        const fonts::PdfFont reader = fonts::PdfFont::from_dictionary(document, *font);
        fonts::CodeCharacterMap reshaped;
        if (reshape)
            reshaped = reshape(*program, reader);
        out.push_back({lossy_utf8(key), without_subset_tag(reader.name), std::move(*program),
                       face_request_for_run(document, &*font, reader.name,
                                            reader.descriptor_flags, reader.bold, reader.italic),
                       std::move(reshaped.private_codes), std::move(reshaped.wide_characters)});
    }
    return out;
}

}  // namespace

Result<std::vector<DocumentFont>> page_font_programs(const cos::Document& document,
                                                     std::size_t page_index) {
    std::size_t budget = kDocumentFontBudget;
    return page_fonts_with(document, page_index, fonts::any_embedded_program, budget,
                           map_codes_by_character);
}

Result<std::vector<DocumentFont>> document_fonts(const cos::Document& document,
                                                 std::size_t page_index) {
    std::size_t budget = kDocumentFontBudget;
    std::vector<DocumentFont> out = FOLIONIX_TRY(
        page_fonts_with(document, page_index, fonts::embedded_font_program, budget));
    const std::size_t page_fonts = out.size();
    for (std::size_t i = 0; i < page_fonts; ++i) {
        const std::string name = out[i].name;
        for (const fonts::BuiltinFont& face : fonts::matching_fonts(name)) {
            if (face.data.size() > budget)
                continue;
            std::string resource =
                fmt::format("{}{} {}", kBuiltinMatchPrefix, face.family, face.style);
            if (std::ranges::any_of(
                    out, [&](const DocumentFont& f) { return f.resource_name == resource; }))
                continue;
            budget -= face.data.size();
            out.push_back(
                {std::move(resource), name, cos::Bytes(face.data.begin(), face.data.end())});
        }
    }
    return out;
}

Result<std::string> add_font_to_page(cos::Document& document, std::size_t page_index,
                                     std::span<const std::uint8_t> font_file) {
    const auto embeddable = fonts::check_embeddable(font_file);
    if (!embeddable)
        return font_refusal(embeddable.error());
    const auto family = fonts::family_name(font_file);
    if (!family)
        return font_refusal(family.error());
    std::string base_name = family->family;
    std::erase(base_name, ' ');
    const PageRef page = FOLIONIX_TRY(page_at(document, page_index));
    // On a copy, so a refusal after the font's objects were added leaves none of them behind.
    cos::Document work = document.clone();
    cos::Dictionary resources = dictionary_or_empty(work, page.dict.get("Resources"));
    cos::Dictionary fonts = dictionary_or_empty(work, resources.get("Font"));
    const auto name = fonts::embed_font_for_text(work, fonts, font_file, base_name);
    if (!name)
        return font_refusal(name.error());
    resources.set("Font", std::move(fonts));
    cos::Object page_object = FOLIONIX_TRY(editable_object(work, page.id));
    dictionary_of(page_object)->set("Resources", std::move(resources));
    work.replace_object(page.id.number, page.id.generation, std::move(page_object));
    document = std::move(work);
    return *name;
}

}  // namespace folionix::edit
