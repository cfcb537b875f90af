/*
 * Reads single properties out of an XMP packet by searching its text, without an XML parser.
 * xmp_property tries the attribute form, then the element form, and passes the raw text through
 * xmp_unescape before trimming it. catalog_packet is the separate step that obtains such a packet
 * from a document's catalog. Failure is reported as an empty optional throughout, so a caller
 * cannot tell a missing property from a blank one.
 */
#include "organize/xmp_property.hpp"

#include <charconv>

#include "base/white_space.hpp"
#include "cos/utf8.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can have
// for bytes above 0x7F.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

std::string xmp_unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // A semicolon far away does not belong to this ampersand. The distance counts from & to
        // the semicolon: for &#x1F600; it is 8, well within 12.
        if (end == std::string_view::npos || end - i > 12) {
            out += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, end - i - 1);
        std::optional<char32_t> code;
        if (ref == "amp")
            code = U'&';
        if (ref == "lt")
            code = U'<';
        if (ref == "gt")
            code = U'>';
        if (ref == "quot")
            code = U'"';
        if (ref == "apos")
            code = U'\'';
        // The size test keeps ref[1] in range when the reference is a lone #.
        if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            // The number has to use up every digit: &#65; gives 65, the letter A, whereas &#65z;
            // stops at the z and stays as written.
            if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty()) {
                code = static_cast<char32_t>(value);
            }
        }
        // Copies just the ampersand and goes on with the next character, so a real reference right
        // after a stray one is still found: "& &lt;" becomes "& <".
        if (!code) {
            out += text[i++];
            continue;
        }
        // The result is not scanned again, so &amp;lt; yields the text &lt; and not a bare <.
        cos::utf8::append(out, *code);
        i = end + 1;
    }
    return out;
}

namespace {

// Whether the name stands at `pos` on its own, not as the tail or head of a longer name.
bool whole_name_at(std::string_view packet, std::size_t pos, std::size_t length) {
    const bool before_ok = pos == 0 || !is_name_char(packet[pos - 1]);
    const bool after_ok = pos + length >= packet.size() || !is_name_char(packet[pos + length]);
    return before_ok && after_ok;
}

std::optional<std::string> attribute_value(std::string_view packet, std::string_view name) {
    for (std::size_t pos = packet.find(name); pos != std::string_view::npos;
         pos = packet.find(name, pos + 1)) {
        // A name right after '<' or '/' is that of a tag, which element_text deals with.
        if (!whole_name_at(packet, pos, name.size()) || pos == 0 || packet[pos - 1] == '<' ||
            packet[pos - 1] == '/') {
            continue;
        }
        std::size_t i = pos + name.size();
        while (i < packet.size() &&
               (packet[i] == ' ' || packet[i] == '\t' || packet[i] == '\n' || packet[i] == '\r')) {
            ++i;
        }
        if (i >= packet.size() || packet[i] != '=')
            continue;
        ++i;
        while (i < packet.size() && (packet[i] == ' ' || packet[i] == '\t'))
            ++i;
        if (i >= packet.size() || (packet[i] != '"' && packet[i] != '\''))
            continue;
        // The value ends at the same kind of quote that opened it, so the other kind may occur
        // inside.
        const std::size_t close = packet.find(packet[i], i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return std::string(packet.substr(i + 1, close - i - 1));
    }
    return std::nullopt;
}

std::optional<std::string> element_text(std::string_view packet, std::string_view name) {
    for (std::size_t pos = packet.find(name); pos != std::string_view::npos;
         pos = packet.find(name, pos + 1)) {
        if (pos == 0 || packet[pos - 1] != '<' || !whole_name_at(packet, pos, name.size())) {
            continue;
        }
        const std::size_t open_end = packet.find('>', pos);
        if (open_end == std::string_view::npos)
            return std::nullopt;
        if (packet[open_end - 1] == '/')
            continue;  // an empty element
        // The '>' is left out of the search so that a closing tag with white space before it also
        // matches.
        const std::string closing = "</" + std::string(name);
        const std::size_t close = packet.find(closing, open_end);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view text = packet.substr(open_end + 1, close - open_end - 1);
        // Markup inside means an array or other structure; the search goes on, as a later element
        // of that name may hold plain text.
        if (text.find('<') != std::string_view::npos)
            continue;  // not a simple value
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace

// The attribute form wins. If it is present but blank, the result is nothing and the element form
// is not consulted.
std::optional<std::string> xmp_property(std::string_view packet, std::string_view qualified_name) {
    auto raw = attribute_value(packet, qualified_name);
    if (!raw)
        raw = element_text(packet, qualified_name);
    if (!raw)
        return std::nullopt;
    // Unescaping comes before trimming, so a space written as &#32; at either end is trimmed too.
    std::string value = std::string(base::trim_white_space(xmp_unescape(*raw)));
    if (value.empty())
        return std::nullopt;
    return value;
}

namespace xmp {

// The catalog must be named by a reference: a trailer whose Root is a direct dictionary gives
// nothing.
std::optional<std::string> catalog_packet(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::nullopt;
    auto catalog = document.resolve_dict(*root);
    if (!catalog)
        return std::nullopt;
    const cos::Object* metadata = catalog->get("Metadata");
    if (!metadata)
        return std::nullopt;
    const cos::SharedObject stream_object = document.resolve(*metadata);
    const cos::Stream* stream = stream_object->as_stream();
    if (!stream)
        return std::nullopt;
    auto data = stream->decode(PACKET_DECODE_LIMIT);
    // Decoding stops at the limit: a packet that reaches it is taken as too large.
    if (!data || data->size() >= PACKET_DECODE_LIMIT)
        return std::nullopt;
    return cos::utf8::decode_lossy(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

}  // namespace xmp

}  // namespace folionix::organize
