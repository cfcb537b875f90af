/*
 * Words the refusal for a character that cannot be drawn, and keeps such a character on an
 * annotation as a text string. The reader and the writer of that entry share one key, and clearing
 * it leaves the reader nothing to find.
 */
#include "fonts/undrawn.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

constexpr std::string_view kMarkerKey = "FXUndrawn";

std::string escape_for_display(char32_t c) {
    switch (c) {
        case 0: return "\\0";
        case U'\t': return "\\t";
        case U'\n': return "\\n";
        case U'\r': return "\\r";
        case U'"': return "\\\"";
        case U'\'': return "\\'";
        case U'\\': return "\\\\";
        default: break;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !u_isprint(static_cast<UChar32>(c))) {
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
    std::string out;
    cos::utf8::append(out, c);
    return out;
}

}  // namespace

std::string undrawable_char_message(std::string_view place, char32_t c) {
    return fmt::format(
        "the standard fonts can't draw \"{}\" (U+{:04X}) in {}; only Western European "
        "characters can be written there for now",
        escape_for_display(c), static_cast<std::uint32_t>(c), place);
}

std::optional<char32_t> undrawn_marker(const cos::Dictionary& annotation) {
    const cos::Object* entry = annotation.get(kMarkerKey);
    const cos::String* s = entry ? entry->as_string() : nullptr;
    if (!s) {
        return std::nullopt;
    }
    const std::string text = cos::decode_text_string(s->bytes);
    // An empty text has no character at position 0 to read.
    if (text.empty()) {
        return std::nullopt;
    }
    return cos::utf8::next(text, 0).code_point;
}

void set_undrawn_marker(cos::Dictionary& annotation, std::optional<char32_t> c) {
    if (!c) {
        // One removal may leave a duplicate entry behind, so it is repeated until it reports
        // nothing removed.
        while (annotation.remove(kMarkerKey)) {
        }
        return;
    }
    std::string text;
    cos::utf8::append(text, *c);
    annotation.set(kMarkerKey, cos::text_string(text));
}

}  // namespace folionix::fonts
