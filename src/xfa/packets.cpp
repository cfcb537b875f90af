/*
 * Finds the XFA entry through trailer, catalog and AcroForm, and joins its packets into one text
 * along with two flags about the form. Each stream is decoded against a running total kept by the
 * caller, so many small streams are limited just like one large one. Missing steps on the way
 * yield an empty result, while streams that fail to decode or exceed the limit yield an error.
 */
#include "xfa/packets.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "cos/object.hpp"
#include "cos/text_string.hpp"
#include "xfa/text_encoding.hpp"

namespace folionix::xfa {
namespace {

// A missing entry and one that is no boolean both give nothing, so the caller can fall through to
// another dictionary.
std::optional<bool> boolean_entry(const cos::Document& document, const cos::Dictionary& dict,
                                  std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    return document.resolve(*value)->as_bool();
}

// Decodes what strict decoding refused, choosing by the first bytes.
std::string lenient_text(std::string_view bytes) {
    if (bytes.size() < 2) return base::to_valid_utf8(bytes);
    // The length is given because the pattern holds a zero byte. Without it the pattern would end
    // at "<" and match ordinary XML text. The bytes 3C 00 are "<" in little-endian UTF-16 without
    // a byte order mark, so nothing is cut off here, unlike in the marked cases.
    if (bytes.starts_with(std::string_view("\x3C\x00", 2))) return decode_utf16_lossy(bytes, true);
    if (bytes.starts_with("\xFF\xFE")) return decode_utf16_lossy(bytes.substr(2), true);
    if (bytes.starts_with(std::string_view("\x00\x3C", 2))) return decode_utf16_lossy(bytes, false);
    if (bytes.starts_with("\xFE\xFF")) return decode_utf16_lossy(bytes.substr(2), false);
    if (bytes.starts_with("\xEF\xBB\xBF")) return base::to_valid_utf8(bytes.substr(3));
    return base::to_valid_utf8(bytes);
}

}  // namespace

// Returns a copy, so the result stays valid after a temporary resolved object passed in is gone.
std::optional<cos::Dictionary> dictionary_of(const cos::Object& object) {
    const cos::Dictionary* dict = object.as_dict();
    if (const cos::Stream* stream = object.as_stream()) dict = &stream->dict;
    if (dict == nullptr || dict->empty()) return std::nullopt;
    return *dict;
}

Result<std::optional<std::string>> read_packet_stream(const cos::Document& document,
                                                      std::uint64_t& total,
                                                      const cos::Object& object) {
    const cos::SharedObject resolved = document.resolve(object);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) return std::optional<std::string>();
    auto bytes = stream->decode(kMaxPacketBytes);
    if (!bytes) return std::unexpected(XfaError::pdf(bytes.error()));
    const std::uint64_t size = bytes->size();
    // The sum stops at the largest value instead of wrapping around, so an overflow cannot slip
    // under the limit check.
    total = total > std::numeric_limits<std::uint64_t>::max() - size
                ? std::numeric_limits<std::uint64_t>::max()
                : total + size;
    // A total of exactly 67,108,864 bytes passes. With 40,000,000 already counted, a stream of
    // 30,000,000 brings it to 70,000,000 and fails, though each is small enough alone.
    if (total > kMaxPacketBytes)
        return std::unexpected(XfaError::message("the XFA packets are larger than 64 MB"));
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto decoded = decode_text(view)) return std::optional(std::move(decoded->text));
    return std::optional(lenient_text(view));
}

Result<std::optional<XfaPackets>> read_packets(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root) return std::optional<XfaPackets>();
    const auto catalog = dictionary_of(*document.get_object(root->number));
    if (!catalog) return std::optional<XfaPackets>();
    const cos::Object* acroform_entry = catalog->get("AcroForm");
    if (acroform_entry == nullptr) return std::optional<XfaPackets>();
    const auto acroform = dictionary_of(*document.resolve(*acroform_entry));
    if (!acroform) return std::optional<XfaPackets>();
    const cos::Object* xfa_entry = acroform->get("XFA");
    if (xfa_entry == nullptr) return std::optional<XfaPackets>();

    XfaPackets packets;
    // A boolean in the catalog decides even when it is false; the AcroForm is asked only if the
    // catalog has none.
    packets.needs_rendering = boolean_entry(document, *catalog, "NeedsRendering")
                                  .or_else([&] {
                                      return boolean_entry(document, *acroform, "NeedsRendering");
                                  })
                                  .value_or(false);
    if (const cos::Object* fields = acroform->get("Fields")) {
        const cos::SharedObject resolved = document.resolve(*fields);
        packets.has_fields = resolved->as_array() != nullptr && !resolved->as_array()->empty();
    }

    std::uint64_t total = 0;
    // This handle must outlive the loop, since the array and element pointers point into it.
    const cos::SharedObject xfa = document.resolve(*xfa_entry);
    if (xfa->as_stream() != nullptr) {
        auto text = read_packet_stream(document, total, *xfa);
        if (!text) return std::unexpected(text.error());
        packets.text = text->value_or(std::string());
    } else if (const cos::Array* array = xfa->as_array()) {
        // The index moves on before the packet is read, so the skip below cannot loop forever. In
        // [name, stream, name, stream] it goes 0, 2, 4. A stream without a name is read by itself,
        // a name at the end stops the loop, and a name followed by something other than a stream
        // is skipped with it.
        for (std::size_t i = 0; i < array->size();) {
            const cos::Object* element = &(*array)[i];
            // A packet name is a string that reads as a text string; its stream comes next.
            if (element->as_string() != nullptr) {
                if (i + 1 >= array->size()) break;
                element = &(*array)[i + 1];
                i += 2;
            } else {
                i += 1;
            }
            auto text = read_packet_stream(document, total, *element);
            if (!text) return std::unexpected(text.error());
            if (!*text) continue;
            packets.text += **text;
            // The line feed keeps the end of one packet apart from the start of the next.
            packets.text += '\n';
        }
    }
    // Only the text is emptied; the packets are still returned, so the flags remain usable for a
    // form without a template.
    if (packets.text.find("<template") == std::string::npos) packets.text.clear();
    return std::optional(std::move(packets));
}

// With NeedsRendering false, a form with fields is static and one without is dynamic. A true flag
// makes it dynamic in either case.
std::optional<bool> dynamic_form(const cos::Document& document) {
    const auto packets = read_packets(document);
    if (!packets || !*packets) return std::nullopt;
    return (*packets)->needs_rendering || !(*packets)->has_fields;
}

}  // namespace folionix::xfa
