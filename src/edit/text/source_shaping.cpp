#include "edit/text/source_shaping.hpp"

#include <vector>

#include "fonts/fallback_face.hpp"
#include "fonts/font_name.hpp"
#include "fonts/font_program.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/unicode_cmap.hpp"

namespace folionix::edit {
namespace {

// The installed face the page font was subset from, found by its name: an embedded subset of a
// complex-script face often can't shape (no character map of its own, glyphs it never needed),
// while the face it came from, where installed, shapes exactly as the producer did.
std::optional<cos::Bytes> installed_source_face(std::string_view font_name, std::string_view text) {
    const std::size_t tag = font_name.find('+');
    const std::string_view plain = tag == std::string_view::npos ? font_name : font_name.substr(tag + 1);
    const std::string family(plain.substr(0, plain.find('-')));
    if (family.empty())
        return std::nullopt;
    const auto face = fonts::fallback_face(fonts::FaceRequest{family}, text);
    // Another face would change the look of the whole line; only the same one serves.
    if (!face || !face->program ||
        fonts::font_name_key(face->postscript_name) != fonts::font_name_key(plain))
        return std::nullopt;
    return *face->program;
}

}  // namespace

Result<SourceShaping> shape_with_source_font(const cos::Document& document,
                                             const cos::Dictionary& font_resources,
                                             std::string_view resource, std::string_view text) {
    if (!fonts::needs_shaping(text))
        return SourceShaping{ShapingNotNeeded{}};
    const cos::Object* named_value = font_resources.get(resource);
    const auto named = named_value ? document.resolve_dict(*named_value) : std::nullopt;
    if (!named)
        return std::unexpected(Error::message("the shaped text has no font resource"));
    const std::string font_name = fonts::read_font_resource(document, *named).name;
    const std::string key = fonts::font_name_key(font_name);

    // The named font first, then every resource of the same face (a subset of one face often
    // lacks the glyphs another subset has), the named one again included.
    std::vector<cos::Dictionary> candidates{*named};
    for (const auto& [name, value] : font_resources) {
        auto dict = document.resolve_dict(value);
        if (dict && fonts::font_name_key(fonts::read_font_resource(document, *dict).name) == key)
            candidates.push_back(std::move(*dict));
    }
    for (const cos::Dictionary& candidate : candidates) {
        auto program = fonts::PdfFont::load(document, candidate);
        if (!program || !fonts::font_maps_text(*program, text))
            continue;
        auto row = fonts::shape_text_row(*program, text);
        if (!row)
            continue;
        return SourceShaping{SourceShaped{std::move(*program), std::move(*row), font_name}};
    }
    if (auto program = installed_source_face(font_name, text)) {
        if (auto row = fonts::shape_text_row(*program, text))
            return SourceShaping{SourceShaped{std::move(*program), std::move(*row), font_name}};
    }
    return std::unexpected(
        Error::message("complex text needs the complete source TrueType/OpenType face; load that "
                       "font before editing"));
}

}  // namespace folionix::edit
