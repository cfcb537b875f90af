/*
 * Picks one of the standard PDF fonts for a family name and puts it into a page's font resources.
 * A name is matched by its words to a family, the family with weight and slant gives the BaseFont,
 * and that name yields both the resource name and the dictionary that is stored or found again.
 * The remaining functions check, character by character, that text survives being written in the
 * WinAnsiEncoding those dictionaries declare.
 */
#include "edit/text/standard_font_choice.hpp"

#include <fmt/format.h>

#include <array>

#include "base/utf8.hpp"
#include "edit/resource_names.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

bool contains_any(std::string_view text, std::initializer_list<std::string_view> needles) {
    for (const std::string_view needle : needles) {
        if (text.find(needle) != std::string_view::npos)
            return true;
    }
    return false;
}

// Decodes to code points, so that an index means the same character in two strings whose UTF-8
// lengths differ.
std::u32string characters(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

}  // namespace

std::optional<StandardFamily> family_named_by(std::string_view family_name) {
    std::string lower(family_name);
    for (char& c : lower) {
        // Only ASCII letters are lowered, which is enough because the needles are all ASCII, and
        // it doesn't depend on the locale.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // The order of the three tests decides names that match several. "Sans Mono" is Courier
    // because "mono" is tried first, and "Sans Serif" is Helvetica because "sans" is tried before
    // "serif".
    if (contains_any(lower, {"courier", "mono", "consolas", "menlo", "monaco", "lucida console"}))
        return StandardFamily::Courier;
    if (contains_any(lower, {"sans"}))
        return StandardFamily::Helvetica;
    if (contains_any(lower, {"times", "serif", "roman", "mincho", "cambria", "georgia", "palatino",
                             "garamond"}))
        return StandardFamily::Times;
    return std::nullopt;
}

StandardFamily guess_standard_family(std::string_view family_name) {
    return family_named_by(family_name).value_or(StandardFamily::Helvetica);
}

std::string_view standard_font_name(StandardFamily family, bool bold, bool italic) {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    }};
    // Rows follow the order of StandardFamily and must change with it. The column is 1 for bold
    // plus 2 for italic, so Times with both reads row 1, column 3: "Times-BoldItalic".
    return kNames[static_cast<std::size_t>(family)][(bold ? 1 : 0) + (italic ? 2 : 0)];
}

std::string standard_font_resource_name(std::string_view standard_name) {
    std::string out = "FXEd";
    for (const char c : standard_name) {
        if (c != '-')
            out.push_back(c);
    }
    return out;
}

cos::Dictionary standard_font_dictionary(std::string_view standard_name) {
    return cos::Dictionary{{"Type", cos::Object::name("Font")},
                           {"Subtype", cos::Object::name("Type1")},
                           {"BaseFont", cos::Object::name(standard_name)},
                           {"Encoding", cos::Object::name("WinAnsiEncoding")}};
}

std::string add_standard_font(cos::Document& document, cos::Dictionary& fonts,
                              std::string_view standard_name) {
    cos::Dictionary wanted = standard_font_dictionary(standard_name);
    const auto holds_font = [&](const cos::Object& entry) {
        const cos::SharedObject stored = document.resolve(entry);
        const cos::Dictionary* dict = stored->as_dict();
        // The whole dictionary has to match: an entry with the same BaseFont but another encoding
        // or an extra key counts as a different font.
        return dict && *dict == wanted;
    };
    // An earlier edit's entry holding this font is used as it is. A name holding another font is
    // left alone, or the text already drawn with it would change font.
    std::string name =
        choose_resource_name(fonts, standard_font_resource_name(standard_name), holds_font);
    // A name already present is one that holds_font accepted, so nothing needs to be written.
    if (fonts.get(name))
        return name;
    // Direct: the dictionary lives in the resources, so no object is left behind when a later
    // edit drops the font.
    fonts.set(name, cos::Object(std::move(wanted)));
    return name;
}

std::string latin1_to_string(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes)
        base::append_utf8(out, static_cast<unsigned char>(byte));
    return out;
}

bool winansi_lost_char(std::string_view text, std::string_view read_back) {
    const std::u32string wanted = characters(text);
    const std::u32string back = characters(read_back);
    const std::size_t count = std::min(wanted.size(), back.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A "?" that was in the text itself is no loss: "why?" passes, while "a→b" read back as
        // "a?b" differs at index 1 and is reported.
        if (wanted[i] != '?' && back[i] == '?')
            return true;
    }
    return false;
}

Result<void> check_winansi_round_trip(std::string_view typed, std::string_view shown,
                                      std::string_view family_name,
                                      std::string_view standard_name) {
    // Reading WinAnsi bytes as Latin-1 gives wrong characters for some of 0x80 to 0x9F, such as
    // the euro sign, but none of them is "?", the only thing the comparison looks for.
    if (winansi_lost_char(shown, latin1_to_string(fonts::winansi_text(shown))))
        return std::unexpected(
            Error::message(fmt::format("\"{}\" has characters neither {} nor {} can show",
                                       typed, family_name, standard_name)));
    return {};
}

}  // namespace folionix::edit
