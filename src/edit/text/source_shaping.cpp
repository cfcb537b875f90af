#include "edit/text/source_shaping.hpp"

#include <vector>

#include "fonts/font_name.hpp"
#include "fonts/font_program.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/unicode_cmap.hpp"

namespace folionix::edit {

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
    return std::unexpected(
        Error::message("complex text needs the complete source TrueType/OpenType face; load that "
                       "font before editing"));
}

}  // namespace folionix::edit
