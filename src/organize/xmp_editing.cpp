/*
 * Edits an XMP packet as plain text, cutting and splicing strings instead of building an XML tree,
 * which is why bytes outside the touched spot survive. xmp_set_property drives the rest: it
 * escapes the value, looks for the property first as an element and then as an attribute, and
 * rewrites the place it finds. When neither form exists, or an attribute cannot hold the wanted
 * kind, a new description block goes in before the closing RDF tag. The functions share no state
 * and the edits return new strings, so offsets found in one packet do not apply to the edited one.
 */
#include "organize/xmp_editing.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/utf8.hpp"

namespace folionix::organize {

namespace {

// The range 0x7F to 0x9F is refused along with the controls below 0x20, so U+0085 is dropped while
// U+00A0 passes.
bool xml_allowed(char32_t c) {
    if (c == 0x09 || c == 0x0A || c == 0x0D)
        return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

bool ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Whether the character starting at `pos` is white space (Unicode White_Space).
bool white_space_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return false;
    const base::Utf8Step step = base::next_utf8(text, pos);
    return step.valid && base::is_white_space(step.code_point);
}

// Works in one pass and resumes after each match in the source, so inserted text is not searched
// again: replacing & by &amp; in "a&b" gives "a&amp;b" and stops. `from` must not be empty, since
// an empty match would never move `start` forward.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, start)) {
        out.append(text, start, pos - start);
        out.append(to);
        start = pos + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// `value` goes in as given, so it has to be escaped beforehand.
std::string element_text(XmpValueKind kind, std::string_view name, std::string_view value) {
    switch (kind) {
        case XmpValueKind::LangAlt:
            return fmt::format(
                "<{0}><rdf:Alt><rdf:li xml:lang=\"x-default\">{1}</rdf:li></rdf:Alt></{0}>", name,
                value);
        case XmpValueKind::Seq:
            return fmt::format("<{0}><rdf:Seq><rdf:li>{1}</rdf:li></rdf:Seq></{0}>", name, value);
        case XmpValueKind::Simple:
            break;
    }
    return fmt::format("<{0}>{1}</{0}>", name, value);
}

// The span [start, end) of the property's element, when the packet holds one.
std::optional<std::pair<std::size_t, std::size_t>> find_element(std::string_view packet,
                                                                std::string_view name) {
    const std::string open = fmt::format("<{}", name);
    for (std::size_t pos = packet.find(open); pos != std::string_view::npos;
         pos = packet.find(open, pos + 1)) {
        const std::size_t after = pos + open.size();
        if (after >= packet.size())
            return std::nullopt;
        // The searched text may also begin a longer name, as dc:title begins dc:titles, so the
        // next character has to end the name.
        if (packet[after] != '/' && packet[after] != '>' && !white_space_at(packet, after))
            continue;
        const std::size_t tag_end = packet.find('>', after);
        if (tag_end == std::string_view::npos)
            return std::nullopt;
        // A self-closing tag is the whole element, so the span ends just past its '>'.
        if (packet[tag_end - 1] == '/')
            return std::pair{pos, tag_end + 1};
        const std::string close = fmt::format("</{}>", name);
        const std::size_t close_at = packet.find(close, tag_end);
        if (close_at == std::string_view::npos)
            return std::nullopt;
        return std::pair{pos, close_at + close.size()};
    }
    return std::nullopt;
}

}  // namespace

std::string xmp_escape(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        // A broken sequence is no character at all: dropping it keeps the packet UTF-8.
        if (step.valid && xml_allowed(step.code_point))
            kept.append(text.substr(pos, step.length));
        // Moves on by at least one byte even for a step of length 0, or the loop would not end.
        pos += std::max<std::size_t>(step.length, 1);
    }
    // The ampersand goes first: replaced after the others, it would turn a fresh &lt; into
    // &amp;lt;.
    replace_all(kept, "&", "&amp;");
    replace_all(kept, "<", "&lt;");
    replace_all(kept, ">", "&gt;");
    replace_all(kept, "\"", "&quot;");
    return kept;
}

std::optional<XmpAttributePlace> xmp_find_attribute(std::string_view packet,
                                                    std::string_view name) {
    if (name.empty())
        return std::nullopt;
    for (std::size_t pos = packet.find(name); pos != std::string_view::npos;
         pos = packet.find(name, pos + 1)) {
        // White space before the name rules out the tail of a longer name, and also an element's
        // own name, which follows '<' or '/'.
        if (pos == 0 || !ascii_space(packet[pos - 1]))
            continue;
        // A '>' between the nearest '<' and the name means that the tag has already closed and the
        // match is text.
        const std::size_t tag_open = packet.rfind('<', pos);
        if (tag_open == std::string_view::npos ||
            packet.substr(tag_open, pos - tag_open).find('>') != std::string_view::npos)
            continue;
        std::size_t i = pos + name.size();
        while (i < packet.size() && ascii_space(packet[i]))
            ++i;
        if (i >= packet.size() || packet[i] != '=')
            continue;
        ++i;
        while (i < packet.size() && ascii_space(packet[i]))
            ++i;
        if (i >= packet.size() || (packet[i] != '"' && packet[i] != '\''))
            continue;
        const char quote = packet[i];
        const std::size_t close = packet.find(quote, i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        // In <a b="x"/> the name b stands at 3, so removal_start is 2, value_start 6 and value_end
        // 7; cutting from 2 through the quote at 7 leaves <a/>.
        std::size_t removal = pos;
        while (removal > 0 && ascii_space(packet[removal - 1]))
            --removal;
        return XmpAttributePlace{removal, i + 1, close, quote};
    }
    return std::nullopt;
}

std::optional<std::string> xmp_add_description(std::string_view packet, std::string_view name,
                                               std::string_view namespace_uri,
                                               std::string_view element) {
    // For pdf:Trapped the prefix is pdf.
    const std::string_view prefix = name.substr(0, name.find(':'));
    const std::size_t rdf_end = packet.rfind("</rdf:RDF>");
    if (rdf_end == std::string_view::npos)
        return std::nullopt;
    std::string about;
    // The new block repeats the first rdf:about found, so that both describe the same resource.
    // The value is copied in its escaped form; a bare double quote, possible when the source used
    // single quotes, would end the new attribute early and is replaced.
    if (auto place = xmp_find_attribute(packet, "rdf:about")) {
        about =
            std::string(packet.substr(place->value_start, place->value_end - place->value_start));
        replace_all(about, "\"", "&quot;");
    }
    std::string out(packet.substr(0, rdf_end));
    out += fmt::format("<rdf:Description rdf:about=\"{}\" xmlns:{}=\"{}\">{}</rdf:Description>\n",
                       about, prefix, namespace_uri, element);
    out += packet.substr(rdf_end);
    return out;
}

std::optional<std::string> xmp_set_property(std::string_view packet, std::string_view name,
                                            std::string_view namespace_uri, XmpValueKind kind,
                                            std::string_view value) {
    const bool removing = value.empty();
    const std::string escaped = xmp_escape(value);
    const std::string element = removing ? std::string() : element_text(kind, name, escaped);

    // When removing, `element` is empty and the same splice deletes the property.
    if (auto span = find_element(packet, name)) {
        std::string out(packet.substr(0, span->first));
        out += element;
        out += packet.substr(span->second);
        return out;
    }
    const auto place = xmp_find_attribute(packet, name);
    if (!place) {
        if (removing)
            return std::nullopt;
        return xmp_add_description(packet, name, namespace_uri, element);
    }
    if (kind == XmpValueKind::Simple && !removing) {
        std::string new_value = escaped;
        // xmp_escape leaves the apostrophe alone, but here it would close the attribute.
        if (place->quote == '\'')
            replace_all(new_value, "'", "&apos;");
        std::string out(packet.substr(0, place->value_start));
        out += new_value;
        out += packet.substr(place->value_end);
        return out;
    }
    // An attribute cannot hold an array or a language alternative, so it is cut out, closing quote
    // included, and the property is written anew as an element. Keeping it would state the
    // property twice.
    std::string without(packet.substr(0, place->removal_start));
    without += packet.substr(place->value_end + 1);
    if (removing)
        return without;
    return xmp_add_description(without, name, namespace_uri, element);
}

}  // namespace folionix::organize
