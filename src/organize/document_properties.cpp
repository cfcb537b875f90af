/*
 * Sets a document property in the two places where a PDF can record it: the Info dictionary and
 * the XMP metadata packet of the catalog. set_document_property checks the key, trims the value
 * and writes the Info entry first, and an error there ends the call. It then updates the packet
 * for keys that have an XMP counterpart. That second step reports nothing, so a property can be
 * set successfully while the packet stays as it was.
 */
#include "organize/document_properties.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "cos/utf8.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/info_entries.hpp"
#include "organize/object_store.hpp"
#include "organize/xmp_editing.hpp"

namespace folionix::organize {

namespace {

constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kXmpBasic = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kPdfSchema = "http://ns.adobe.com/pdf/1.3/";

struct XmpCounterpart {
    std::string_view key;
    std::string_view property;
    std::string_view namespace_uri;
    XmpValueKind kind;
};

// Keys that are not in this table, custom names among them, are written to Info only. The kind has
// to match the XMP definition of the property: dc:title and dc:description are language
// alternatives, dc:creator is an ordered list, and the others are plain text.
constexpr std::array<XmpCounterpart, 6> kXmpCounterparts = {{
    {"Title", "dc:title", kDublinCore, XmpValueKind::LangAlt},
    {"Author", "dc:creator", kDublinCore, XmpValueKind::Seq},
    {"Subject", "dc:description", kDublinCore, XmpValueKind::LangAlt},
    {"Creator", "xmp:CreatorTool", kXmpBasic, XmpValueKind::Simple},
    {"Keywords", "pdf:Keywords", kPdfSchema, XmpValueKind::Simple},
    {"Producer", "pdf:Producer", kPdfSchema, XmpValueKind::Simple},
}};

// Covers the control characters below the space, DEL at 0x7F, and the second control block from
// 0x80 to 0x9F.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// How a refused character is shown: as itself when visible, else as an escape.
std::string shown_character(char32_t c) {
    switch (c) {
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\r':
            return "\\r";
        case U'\0':
            return "\\0";
        case U' ':
            return " ";
        default:
            break;
    }
    if (is_control(c) || base::is_white_space(c))
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    std::string text;
    cos::utf8::append(text, c);
    return text;
}

// Writes the property into the catalog's metadata packet; any obstacle leaves the packet alone.
void synchronise_packet(cos::Document& document, const XmpCounterpart& counterpart,
                        std::string_view value) {
    const auto catalog_id = document.root_id();
    if (!catalog_id)
        return;
    const cos::SharedObject catalog = document.get_object(catalog_id->number);
    const cos::Dictionary* catalog_dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* metadata = catalog_dict ? catalog_dict->get("Metadata") : nullptr;
    // Only a stream held by reference can be replaced under its own number, so any other form of
    // /Metadata is left alone.
    const auto metadata_id = metadata ? metadata->as_reference() : std::nullopt;
    if (!metadata_id)
        return;
    const cos::SharedObject stream_object = document.get_object(metadata_id->number);
    const cos::Stream* stream = stream_object ? stream_object->as_stream() : nullptr;
    if (!stream)
        return;
    auto data = stream->decode(XMP_DECODE_LIMIT);
    // Decoding stops at the limit, so a packet that reaches it is taken as too large.
    if (!data || data->size() >= XMP_DECODE_LIMIT)
        return;
    const std::string_view packet(reinterpret_cast<const char*>(data->data()), data->size());
    // The edit works on UTF-8 text. A packet in UTF-16 with a byte order mark fails here and is
    // kept unchanged.
    if (!cos::utf8::is_valid(packet))
        return;
    auto changed = xmp_set_property(packet, counterpart.property, counterpart.namespace_uri,
                                    counterpart.kind, value);
    if (!changed)
        return;
    // The new packet is stored as plain bytes. The old filter entries would make readers decode
    // text that is not encoded, and the old lengths describe other data. Every copy of each key
    // goes, so that a repeated one can't take effect later.
    cos::Dictionary dict = stream->dict;
    for (std::string_view key : {"Filter", "DecodeParms", "DL", "Length"})
        remove_every_entry(dict, key);
    set_object(document, metadata_id->number, metadata_id->generation,
               cos::Stream::make(std::move(dict), cos::Bytes(changed->begin(), changed->end())));
}

}  // namespace

// The comparison is case-sensitive, so a name that differs from a standard key only in case goes
// through the custom name check.
bool is_standard_info_key(std::string_view key) {
    return std::find(STANDARD_INFO_KEYS.begin(), STANDARD_INFO_KEYS.end(), key) !=
           STANDARD_INFO_KEYS.end();
}

Result<void> check_custom_property_name(std::string_view name) {
    if (name.empty())
        return std::unexpected(Error::invalid("a custom property needs a name"));
    // The limit counts bytes of UTF-8, not characters: an é uses two.
    if (name.size() > MAX_CUSTOM_PROPERTY_NAME) {
        return std::unexpected(Error::invalid(
            fmt::format("a custom property name is at most {} bytes", MAX_CUSTOM_PROPERTY_NAME)));
    }
    for (std::size_t pos = 0; pos < name.size();) {
        const cos::utf8::Step step = cos::utf8::next(name, pos);
        const char32_t c = step.code_point;
        // The range test must come before the cast, which keeps only the low byte. U+012F would
        // otherwise turn into 0x2F, a slash, and could be taken for a forbidden character.
        const bool forbidden =
            c < 0x80 && CUSTOM_NAME_FORBIDDEN.find(static_cast<char>(c)) != std::string_view::npos;
        if (is_control(c) || base::is_white_space(c) || forbidden) {
            return std::unexpected(Error::invalid(
                fmt::format("a custom property name can't contain '{}'", shown_character(c))));
        }
        pos += step.length;
    }
    return {};
}

Result<void> set_document_property(cos::Document& document, std::string_view key,
                                   std::string_view value) {
    if (!is_standard_info_key(key))
        FOLIONIX_TRY_VOID(check_custom_property_name(key));
    const std::string_view trimmed = base::trim_white_space(value);
    // A value that is empty after trimming is passed on as no value at all, not as an empty string
    // object. The packet update below gets the empty text instead.
    std::optional<cos::Object> stored;
    if (!trimmed.empty())
        stored = cos::Object(cos::text_string(trimmed));
    FOLIONIX_TRY_VOID(set_info_entry(document, key, std::move(stored)));
    for (const XmpCounterpart& counterpart : kXmpCounterparts) {
        if (counterpart.key == key)
            synchronise_packet(document, counterpart, trimmed);
    }
    return {};
}

}  // namespace folionix::organize
