/*
 * Reads single properties out of an XMP packet and writes a new packet from the document's Info
 * entries. Reading goes through the XML parser when a cheap tag count shows the packet to be
 * within limits, and falls back to a plain text search when it isn't or when parsing fails.
 * Writing pulls the entries through info_text, converts dates and escapes other text, then places
 * the results in fixed XML fragments. No state is kept between calls.
 */
#include "preflight/xmp.hpp"

#include <fmt/format.h>

#include <array>

#include "base/xml_escape.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "xml/tree.hpp"

namespace folionix::preflight::xmp {
namespace {

constexpr std::size_t kMaxPacketBytes = 8u << 20;
// The depth and attribute limits are enforced by within_parser_limits before parsing; the node
// limit is handed to the parser itself.
constexpr std::size_t kMaxDepth = 1024;
constexpr std::size_t kMaxTagAttributes = 128;
constexpr std::size_t kMaxAttributes = 4096;
constexpr std::size_t kMaxNodes = 100'000;

std::string trimmed(std::string_view text) { return std::string(base::trim_white_space(text)); }

// Replaces in one pass from left to right, without looking again at text it has inserted. `from`
// must not be empty, since the search would then never advance.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(from, at)) != std::string_view::npos;
         at = hit + from.size()) {
        out.append(text.substr(at, hit - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

// Deep nesting and attribute floods are kept from the parser by counting tags first.
bool within_parser_limits(std::string_view text) {
    // A single pass that tracks open elements and counts attributes without building anything. It
    // does not judge well-formedness: a construct that never ends returns true, which leaves the
    // verdict to the parser.
    std::size_t depth = 0;
    std::size_t attributes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::string_view rest = text.substr(i);
        // Leaves `i` on the last character of `end`, so the loop's increment steps past it. `from`
        // skips the opening marker, which keeps "<!-->" from being closed by its own dashes.
        const auto skip_to = [&](std::string_view end, std::size_t from) {
            const std::size_t found = text.find(end, i + from);
            if (found == std::string_view::npos) return false;
            i = found + end.size() - 1;
            return true;
        };
        if (rest.starts_with("<!--")) {
            if (!skip_to("-->", 4)) return true;
        } else if (rest.starts_with("<![CDATA[")) {
            if (!skip_to("]]>", 9)) return true;
        } else if (rest.starts_with("<?")) {
            if (!skip_to("?>", 2)) return true;
        } else if (rest.starts_with("<!")) {
            if (!skip_to(">", 2)) return true;
        } else if (rest.starts_with("</")) {
            if (!skip_to(">", 2)) return true;
            // Stray end tags must not wrap the unsigned depth around to a huge value.
            if (depth > 0) --depth;
        } else {
            if (depth >= kMaxDepth) return false;
            std::size_t in_tag = 0;
            char quote = 0;
            char last = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                // Inside quotes nothing counts, so a '>' or '=' in an attribute value neither ends
                // the tag nor adds an attribute.
                if (quote != 0) {
                    if (c == quote) quote = 0;
                    continue;
                }
                if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                } else if (c == '=') {
                    // Each '=' outside quotes stands for one attribute: 128 in a tag pass and the
                    // next one is refused.
                    if (++in_tag > kMaxTagAttributes || ++attributes > kMaxAttributes) return false;
                } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
                    last = c;
                }
            }
            if (j >= text.size()) return true;
            // `last` is the final unquoted character that is neither blank, quote nor '='. For <a
            // b="x"/> it is '/', so the depth stays; for <a b="/"> it is 'b', so the depth grows.
            if (last != '/') ++depth;
            i = j;
        }
    }
    return true;
}

std::optional<std::string> parsed_value(const xml::Document& tree, std::string_view uri,
                                        std::string_view local) {
    for (const xml::Node& node : tree.nodes()) {
        if (node.kind != xml::NodeKind::Element) continue;
        for (const xml::Attribute& attribute : node.attributes)
            if (attribute.uri == uri && attribute.name == local) return trimmed(attribute.value);
        if (node.uri == uri && node.name == local) {
            // The first matching element settles the result. If it is empty or starts with a child
            // element, as a list does, there is no value and later matches are not tried.
            if (node.children.empty()) return std::nullopt;
            const xml::Node& first = tree.node(node.children.front());
            if (first.kind != xml::NodeKind::Text) return std::nullopt;
            return trimmed(first.text);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> property_value(std::string_view packet, std::string_view namespace_name,
                                          std::string_view local_name) {
    if (packet.size() > kMaxPacketBytes) return std::nullopt;
    // Once the packet parses, the tree's answer is final, even when it is none; the text search
    // runs only if the limits or the parser refuse the packet.
    if (within_parser_limits(packet)) {
        // The parser stops at the node limit, so a flood of small elements costs no more
        // than the limit before the text scan takes over.
        if (auto tree = xml::parse(packet, kMaxNodes))
            return parsed_value(*tree, namespace_name, local_name);
    }
    // The text search can't resolve namespace declarations, so it relies on the customary prefix.
    // A packet that binds the namespace to another prefix yields nothing here.
    std::string_view prefix;
    if (namespace_name == kPdfaId)
        prefix = "pdfaid";
    else if (namespace_name == kPdfuaId)
        prefix = "pdfuaid";
    else
        return std::nullopt;
    return scan_property(packet, fmt::format("{}:{}", prefix, local_name));
}

std::optional<std::string> scan_property(std::string_view packet, std::string_view qualified_name) {
    // The match is literal: `pdfaid:part="2"` is found, but not with spaces around the '='. The
    // whole packet is searched for the double-quoted form before single quotes are tried, and a
    // value with no closing quote ends the search.
    for (const char quote : {'"', '\''}) {
        const std::string needle = fmt::format("{}={}", qualified_name, quote);
        const std::size_t at = packet.find(needle);
        if (at == std::string_view::npos) continue;
        const std::size_t from = at + needle.size();
        const std::size_t end = packet.find(quote, from);
        if (end == std::string_view::npos) return std::nullopt;
        return unescape(packet.substr(from, end - from));
    }
    // Matches a start tag without attributes only.
    const std::string open = fmt::format("<{}>", qualified_name);
    const std::string close = fmt::format("</{}>", qualified_name);
    const std::size_t at = packet.find(open);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + open.size();
    const std::size_t end = packet.find(close, from);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view content = packet.substr(from, end - from);
    // Searching for the tag without its '>' lets it carry attributes such as xml:lang; the text
    // begins after the next '>'.
    if (const std::size_t item = content.find("<rdf:li"); item != std::string_view::npos) {
        const std::size_t start = content.find('>', item);
        if (start == std::string_view::npos) return std::nullopt;
        const std::size_t stop = content.find("</rdf:li>", start + 1);
        if (stop == std::string_view::npos) return std::nullopt;
        content = content.substr(start + 1, stop - start - 1);
    }
    return unescape(base::trim_white_space(content));
}

std::string unescape(std::string_view text) {
    std::string out(text);
    out = replace_all(out, "&lt;", "<");
    out = replace_all(out, "&gt;", ">");
    out = replace_all(out, "&quot;", "\"");
    out = replace_all(out, "&apos;", "'");
    // The ampersand goes last, so that "&amp;lt;" becomes "&lt;" and is not unescaped twice into
    // "<".
    return replace_all(out, "&amp;", "&");
}

std::string escape(std::string_view text) {
    return base::escape_xml(text, {.line_breaks_as_references = false, .keep_delete = true});
}

std::optional<std::string> pdf_date_to_xmp(std::string_view date) {
    date = base::trim_white_space(date);
    while (date.starts_with("D:")) date.remove_prefix(2);
    std::size_t digits = 0;
    while (digits < date.size() && date[digits] >= '0' && date[digits] <= '9') ++digits;
    if (digits < 4) return std::nullopt;
    // Takes a field only when both its digits are there: in "D:202403151" the lone hour digit is
    // dropped and the hour becomes "00".
    const auto field = [&](std::size_t at, std::string_view fallback) {
        return at + 2 <= digits ? std::string(date.substr(at, 2)) : std::string(fallback);
    };
    std::string zone = "Z";
    if (digits < date.size() && (date[digits] == '+' || date[digits] == '-')) {
        // Keeping just the digits removes the apostrophes: "+01'00'" gives "0100" and then
        // "+01:00", while "+05" gets "00" for its minutes.
        std::string zone_digits;
        for (const char c : date.substr(digits + 1))
            if (c >= '0' && c <= '9') zone_digits += c;
        const std::string hours = zone_digits.size() >= 2 ? zone_digits.substr(0, 2) : "00";
        const std::string minutes = zone_digits.size() >= 4 ? zone_digits.substr(2, 2) : "00";
        zone = fmt::format("{}{}:{}", date[digits], hours, minutes);
    }
    return fmt::format("{}-{}-{}T{}:{}:{}{}", date.substr(0, 4), field(4, "01"), field(6, "01"),
                       field(8, "00"), field(10, "00"), field(12, "00"), zone);
}

std::string identification_packet(const cos::Document& document, std::optional<int> part) {
    // The begin attribute holds U+FEFF in UTF-8, by which XMP readers recognise the packet's
    // encoding.
    std::string out = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    out += fmt::format("<x:xmpmeta xmlns:x=\"{}\">\n", kXmpMeta);
    out += fmt::format("<rdf:RDF xmlns:rdf=\"{}\">\n", kRdf);
    out += "<rdf:Description rdf:about=\"\"\n";
    out += fmt::format("xmlns:dc=\"{}\"\n", kDublinCore);
    out += fmt::format("xmlns:pdf=\"{}\"\n", kPdf);
    out += fmt::format("xmlns:xmp=\"{}\"\n", kXmpBasic);
    // The rdf:Description start tag is still open here, so each branch has to close it: one after
    // declaring the pdfaid namespace, the other at once.
    if (part) {
        out += fmt::format("xmlns:pdfaid=\"{}\">\n", kPdfaId);
        out += fmt::format("<pdfaid:part>{}</pdfaid:part>\n", *part);
        out += "<pdfaid:conformance>B</pdfaid:conformance>\n";
    } else {
        out += ">\n";
    }
    struct Line {
        std::string_view key, before, after;
        bool date;
    };
    // XMP prescribes the containers: title and description are language alternatives with an
    // x-default item, and the creator is an ordered list. The rest are simple values.
    static constexpr std::array<Line, 8> kLines{{
        {"Title", "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">", "</rdf:li></rdf:Alt></dc:title>", false},
        {"Author", "<dc:creator><rdf:Seq><rdf:li>", "</rdf:li></rdf:Seq></dc:creator>", false},
        {"Subject", "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">",
         "</rdf:li></rdf:Alt></dc:description>", false},
        {"Keywords", "<pdf:Keywords>", "</pdf:Keywords>", false},
        {"Producer", "<pdf:Producer>", "</pdf:Producer>", false},
        {"Creator", "<xmp:CreatorTool>", "</xmp:CreatorTool>", false},
        {"CreationDate", "<xmp:CreateDate>", "</xmp:CreateDate>", true},
        {"ModDate", "<xmp:ModifyDate>", "</xmp:ModifyDate>", true},
    }};
    for (const Line& line : kLines) {
        const std::optional<std::string> text = info_text(document, line.key);
        if (!text) continue;
        // A converted date consists of digits and fixed punctuation, so it needs no escaping.
        // Other text does, or a '<' in a title would break the packet.
        const std::optional<std::string> value = line.date ? pdf_date_to_xmp(*text) : escape(*text);
        // A date that can't be converted leaves its property out and doesn't fail the packet.
        if (!value) continue;
        out += fmt::format("   {}{}{}\n", line.before, *value, line.after);
    }
    out += "  </rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return out;
}

}  // namespace folionix::preflight::xmp

namespace folionix::preflight {

// Both the Info entry and the value may be references, so each is resolved. The two shared handles
// stay in scope because `dict` and `string` point into the objects they hold.
std::optional<std::string> info_text(const cos::Document& document, std::string_view key) {
    const cos::Object* info = document.trailer.get("Info");
    if (info == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*info);
    const cos::Dictionary* dict = resolved->as_dict();
    // An Info object that is a stream is read through its dictionary.
    if (dict == nullptr && resolved->as_stream()) dict = &resolved->as_stream()->dict;
    if (dict == nullptr) return std::nullopt;
    const cos::Object* value = dict->get(key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject text = document.resolve(*value);
    const cos::String* string = text->as_string();
    if (string == nullptr) return std::nullopt;
    std::string decoded = cos::decode_text_string(string->bytes);
    if (decoded.empty()) return std::nullopt;
    return decoded;
}

}  // namespace folionix::preflight
