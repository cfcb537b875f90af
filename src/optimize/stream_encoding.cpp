/*
 * Makes a document's streams smaller in place. encode_streams visits the document's objects by
 * number, Flate-encodes streams that have no filter and passes filtered ones to
 * strip_ascii_filter, which builds a candidate and compares written sizes through
 * serialized_stream_size. A replacement goes back under the same object number and generation, so
 * references to it still hold. When a step declines, the stream stays as it was and the walk goes
 * on.
 */
#include "optimize/stream_encoding.hpp"

#include <algorithm>

#include "cos/bulk_reading.hpp"
#include "optimize/object_store.hpp"

namespace folionix::optimize {

namespace {

// An absent key gives false, so a stream without Type or Subtype is not excluded by these checks.
bool first_name_is(const cos::Dictionary& dict, std::string_view key, std::string_view name) {
    const cos::Object* value = dict.get(key);
    return value != nullptr && value->is_name(name);
}

}  // namespace

bool has_crypt_filter(const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), "Crypt") != names.end();
}

// Works on a copy of the dictionary and sets Length there, so a missing or outdated entry does not
// skew a comparison. A dictionary that writes to 40 bytes with 1000 raw bytes gives 1040.
std::optional<std::uint64_t> serialized_stream_size(const cos::Stream& stream) {
    const std::uint64_t raw = stream.raw_data().size();
    cos::Dictionary dict = stream.dict;
    dict.set("Length", cos::Object(static_cast<std::int64_t>(raw)));
    cos::Bytes written;
    dict.write_to(written);
    // Tested before adding, because an unsigned sum would wrap to a small number and pass for a
    // saving.
    if (written.size() > UINT64_MAX - raw)
        return std::nullopt;
    return written.size() + raw;
}

std::optional<cos::Stream> strip_ascii_filter(const cos::Stream& stream) {
    const cos::Dictionary& dict = stream.dict;
    // Decode parameters pair with filters by position, so removing the first filter would shift
    // them onto the wrong ones.
    if (dict.contains_key("DecodeParms") || first_name_is(dict, "Type", "ObjStm") ||
        first_name_is(dict, "Subtype", "Image")) {
        return std::nullopt;
    }
    const cos::Array* filters = dict.get("Filter") ? dict.get("Filter")->as_array() : nullptr;
    if (filters == nullptr)
        return std::nullopt;
    std::vector<std::string> names;
    for (const cos::Object& element : *filters) {
        auto name = element.as_name();
        if (!name)
            return std::nullopt;
        names.emplace_back(*name);
    }
    // Another filter must remain: [ASCII85Decode DCTDecode] becomes [DCTDecode], while a lone
    // ASCII filter is left alone.
    if (names.size() < 2 || (names[0] != "ASCII85Decode" && names[0] != "ASCIIHexDecode")) {
        return std::nullopt;
    }
    const std::vector<std::string> rest(names.begin() + 1, names.end());
    if (has_crypt_filter(rest))
        return std::nullopt;
    auto decoded = stream.decode_first_filter(stream.raw_data().size());
    if (!decoded)
        return std::nullopt;
    cos::Dictionary stripped = dict;
    stripped.remove("Length");
    cos::Array kept;
    for (const std::string& name : rest)
        kept.push_back(cos::Object::name(name));
    stripped.set("Filter", cos::Object(std::move(kept)));
    cos::Stream replacement = cos::Stream::make(std::move(stripped), std::move(*decoded));
    // Equal sizes keep the original.
    auto before = serialized_stream_size(stream);
    auto after = serialized_stream_size(replacement);
    if (!before || !after || *after >= *before)
        return std::nullopt;
    return replacement;
}

std::uint64_t encode_streams(cos::Document& document) {
    std::uint64_t replaced = 0;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        const cos::ObjectId id{number, document.generation_of(number)};
        const cos::SharedObject object = document.get_object(number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            continue;
        if (first_name_is(stream->dict, "Type", "Metadata") ||
            first_name_is(stream->dict, "Type", "XRef")) {
            continue;
        }
        const cos::ByteView raw = stream->raw_data();
        // An invalid data range reads as empty and is left alone with the short streams.
        if (raw.size() < MIN_ENCODED_STREAM)
            continue;
        // A stream that has a filter is not Flate-encoded on top, even when stripping declines.
        if (stream->dict.contains_key("Filter")) {
            if (auto stripped = strip_ascii_filter(*stream)) {
                set_object(document, id, cos::Object(std::move(*stripped)));
                ++replaced;
            }
            continue;
        }
        cos::Dictionary dict = stream->dict;
        dict.remove("Length");
        cos::Stream encoded = cos::Stream::new_flate(std::move(dict), raw);
        if (encoded.raw_data().size() < raw.size()) {
            set_object(document, id, cos::Object(std::move(encoded)));
            ++replaced;
        }
    }
    return replaced;
}

}  // namespace folionix::optimize
