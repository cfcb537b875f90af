/*
 * Edits XML as source text with byte offsets instead of rebuilding it from a tree. Small scanners
 * find where a start tag ends and how its name is spelled; the splice and namespace functions turn
 * those offsets into a replacement or a copied element. Bad ranges, offsets inside a UTF-8
 * character and tags that never close give nullopt, so a caller gets no half-made markup. The
 * namespace functions also read a parsed document, whose ranges must index the same text. Escaping
 * is applied here only to namespace URIs; other content is inserted as given, so callers pass
 * finished markup.
 */
#include "xfa/xml_text.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::xfa {
namespace {

constexpr std::size_t kMaxFieldNotes = 20;
constexpr std::size_t kMaxFieldsPerNote = 4;

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

Escaped escape_xml_text(std::string_view text) {
    Escaped out;
    out.text.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const char32_t c = step.code_point;
        const std::string_view bytes = text.substr(pos, step.length);
        // Advances before the switch, because its cases continue the loop and would otherwise read
        // the same character again without end.
        pos += step.length;
        switch (c) {
            case '&': out.text += "&amp;"; continue;
            case '<': out.text += "&lt;"; continue;
            case '>': out.text += "&gt;"; continue;
            case '"': out.text += "&quot;"; continue;
            case '\r': out.text += "&#xD;"; continue;
            case '\t':
            case '\n': out.text += static_cast<char>(c); continue;
            default: break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
            out.dropped = true;
            continue;
        }
        if (step.valid)
            out.text += bytes;
        else
            base::append_utf8(out.text, base::kReplacementCharacter);
    }
    return out;
}

std::string xml_name(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        const bool keep = c < 0x80 && (ascii_letter(static_cast<char>(c)) ||
                                       (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_');
        // One "_" stands for a whole character, not for each of its bytes. With the check below,
        // "2nd line" becomes "_2nd_line" and an empty text becomes "_"; different inputs can give
        // the same name.
        out += keep ? static_cast<char>(c) : '_';
    }
    if (out.empty() || !(ascii_letter(out[0]) || out[0] == '_')) out.insert(out.begin(), '_');
    return out;
}

std::optional<std::string> tag_name_at(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t begin = start + 1;
    if (begin > end || end > text.size() || !is_char_boundary(text, begin) || !is_char_boundary(text, end))
        return std::nullopt;
    for (std::size_t pos = begin; pos < end;) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (step.code_point == '/' || step.code_point == '>' ||
            (step.valid && base::is_white_space(step.code_point))) {
            // A terminator right after "<" means there is no name, as in an end tag "</a>".
            if (pos == begin) return std::nullopt;
            return std::string(text.substr(begin, pos - begin));
        }
        pos += step.length;
    }
    return std::nullopt;
}

// The result is an offset into text, not relative to start. In <a t="x>y"> at 0, the ">" at 7 is
// inside quotes, so 10 is returned.
std::optional<std::size_t> start_tag_end(std::string_view text, std::size_t start, std::size_t end) {
    char quote = 0;
    for (std::size_t i = start; i < end && i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<Splice> append_into_element(std::string_view text, std::size_t start,
                                          std::size_t end, std::string_view content) {
    if (end > text.size() || start > end || !is_char_boundary(text, start) || !is_char_boundary(text, end))
        return std::nullopt;
    const auto close = start_tag_end(text, start, end);
    if (!close) return std::nullopt;
    // For <a/> with content X, close is 3 and the splice replaces [2, 4) with ">X</a>", which
    // gives <a>X</a>. Attributes stay because the replacement begins at the slash.
    if (*close + 1 == end && *close > 0 && text[*close - 1] == '/') {
        const auto name = tag_name_at(text, start, end);
        if (!name) return std::nullopt;
        return Splice{fmt::format(">{}</{}>", content, *name), *close - 1, end};
    }
    // The range ends with the element's own end tag, so the last "</" belongs to it and not to a
    // child. rfind counts from start, which is added back below.
    const std::size_t last = text.substr(start, end - start).rfind("</");
    if (last == std::string_view::npos) return std::nullopt;
    return Splice{std::string(content), start + last, start + last};
}

void add_field_note(std::vector<std::string>& notes, std::string_view message,
                    std::string_view field) {
    for (std::string& note : notes) {
        if (!note.starts_with(message)) continue;
        std::size_t pieces = 1;
        // Counts separators plus one: "m: a, b" has 2 pieces. A fifth field adds only the
        // ellipsis, and later ones leave the note unchanged.
        for (std::size_t at = 0; (at = note.find(", ", at)) != std::string::npos; at += 2) ++pieces;
        if (pieces >= kMaxFieldsPerNote) {
            if (!note.ends_with("\u2026")) note += ", \u2026";
        } else {
            note += ", ";
            note += field;
        }
        return;
    }
    // Checked after the search, so a full list still takes further fields into the notes it has.
    if (notes.size() >= kMaxFieldNotes) return;
    notes.push_back(fmt::format("{}: {}", message, field));
}

std::optional<std::string> data_prefix_in_scope(const xml::Document& doc, std::size_t element) {
    for (const xml::Namespace& ns : doc.namespaces_in_scope(element))
        if (ns.uri == kXfaDataNamespace) {
            if (ns.prefix.empty()) return std::nullopt;
            return ns.prefix;
        }
    return std::nullopt;
}

std::optional<std::string> element_source_with_namespaces(std::string_view text,
                                                          const xml::Document& doc,
                                                          std::size_t element) {
    const xml::Range range = doc.node(element).range;
    if (range.end < range.begin || range.end > text.size() || !is_char_boundary(text, range.begin) ||
        !is_char_boundary(text, range.end))
        return std::nullopt;
    const auto close = start_tag_end(text, range.begin, range.end);
    if (!close) return std::nullopt;
    const std::string_view tag = text.substr(range.begin, *close - range.begin);
    std::string additions;
    for (const xml::Namespace& ns : doc.namespaces_in_scope(element)) {
        const std::string declaration =
            ns.prefix.empty() ? std::string("xmlns=") : fmt::format("xmlns:{}=", ns.prefix);
        // The "=" in the declaration keeps prefix x from matching "xmlns:xfa=".
        if (tag.find(declaration) != std::string_view::npos) continue;
        // The parser delivered the URI with its references resolved, so an "&" in it has to be
        // escaped again inside the quotes.
        additions += fmt::format(" {}\"{}\"", declaration, escape_xml_text(ns.uri).text);
    }
    const std::string_view source = text.substr(range.begin, range.end - range.begin);
    if (additions.empty()) return std::string(source);
    const auto name = tag_name_at(text, range.begin, range.end);
    if (!name) return std::nullopt;
    // Skips "<" and the qualified name, relative to source: for <xfa:data> that is 9, so the
    // declarations land before any existing attribute.
    const std::size_t after_name = 1 + name->size();
    return std::string(source.substr(0, after_name)) + additions +
           std::string(source.substr(after_name));
}

// The element name must stay the same as in kWrapperEnd, or the wrapped text is not well-formed.
std::string wrapper_start() {
    return fmt::format("<folionix-wrap xmlns:xfa=\"{}\" xmlns:xdp=\"{}\">", kXfaDataNamespace,
                       kXdpNamespace);
}

// data_xml goes in unescaped, so it must be well-formed content; it may use the xfa: prefix
// declared here.
std::string datasets_packet(std::string_view data_xml) {
    return fmt::format("<xfa:datasets xmlns:xfa=\"{}\"><xfa:data>{}</xfa:data></xfa:datasets>",
                       kXfaDataNamespace, data_xml);
}

}  // namespace folionix::xfa
