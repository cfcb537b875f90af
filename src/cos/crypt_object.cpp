/*
 * Rebuilds an object with its strings and stream data encrypted or decrypted, leaving the input
 * unchanged. Walk::walk chooses by kind and calls itself for the contents of arrays and
 * dictionaries, while a stream has its dictionary rebuilt first and its data handled after that.
 * The handler, object number, generation and direction are set once in Walk and hold for the whole
 * recursion, so a deeply nested string is processed under the numbers of the outermost object.
 */
#include "cos/crypt_object.hpp"

#include <string_view>
#include <variant>
#include <vector>

#include "crypt/object_crypt.hpp"

namespace folionix::cos {
namespace {

// The crypt filter that leaves data unchanged; it applies when a /Crypt filter has no parameters
// naming another.
constexpr std::string_view kIdentity = "Identity";

// Holds the handler by reference, so a Walk must not outlive the handler it was given.
struct Walk {
    const crypt::SecurityHandler& handler;
    std::uint32_t number;
    std::uint16_t generation;
    bool decrypting;

    Bytes crypt(crypt::CryptMethod method, ByteView data) const {
        return crypt::crypt_bytes(handler.file_key, method, number, generation, data,
                                  !decrypting);
    }

    Object string(const String& s) const {
        const Bytes out = crypt(handler.method_for(crypt::CryptTarget::string()), as_bytes(s.bytes));
        // Encrypted bytes are binary; the hex form keeps them readable by every writer.
        return String{std::string(as_text(out)), decrypting ? s.hex : true};
    }

    // signature_rule is false only for a stream's own dictionary. Dictionaries nested inside come
    // back through walk, which turns the rule on again.
    Dictionary dictionary(const Dictionary& dict, bool signature_rule) const {
        const bool signature = signature_rule && is_signature(dict);
        Dictionary out;
        for (const DictEntry& entry : dict) {
            // The signature value in /Contents is stored unencrypted, so it is copied as it stands
            // in both directions. Other strings of the same dictionary are still processed.
            if (signature && entry.key == "Contents" && entry.value.as_string()) {
                out.set(entry.key, entry.value);
            } else {
                out.set(entry.key, walk(entry.value));
            }
        }
        return out;
    }

    // /Type is optional in a signature dictionary, so a /Contents string together with a
    // /ByteRange array also counts. An annotation with only a /Contents text does not match, and
    // its text is processed like other strings.
    static bool is_signature(const Dictionary& dict) {
        if (const Object* type = dict.get("Type");
            type && (type->is_name("Sig") || type->is_name("DocTimeStamp"))) {
            return true;
        }
        const Object* contents = dict.get("Contents");
        const Object* byte_range = dict.get("ByteRange");
        return contents && contents->as_string() && byte_range && byte_range->as_array();
    }

    // The method for the stream's data, from its own /Crypt filter when it has one.
    crypt::CryptMethod stream_method(const Dictionary& dict) const {
        std::vector<std::string_view> filters;
        if (const Object* filter = dict.get("Filter")) {
            if (auto name = filter->as_name()) {
                filters.push_back(*name);
            } else if (const Array* array = filter->as_array()) {
                for (const Object& element : *array) {
                    if (auto element_name = element.as_name()) {
                        filters.push_back(*element_name);
                    }
                }
            }
        }
        // A /Crypt filter is looked for first, so it overrides both the embedded-file method and
        // the default for streams.
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (filters[i] == "Crypt") {
                return handler.method_for(crypt::CryptTarget::named(crypt_filter_name(dict, i)));
            }
        }
        const Object* type = dict.get("Type");
        if (type && type->is_name("EmbeddedFile")) {
            return handler.method_for(crypt::CryptTarget::embedded_file());
        }
        return handler.method_for(crypt::CryptTarget::stream());
    }

    // /Name of the decode parameters that belong to the /Crypt filter at that position.
    static std::string_view crypt_filter_name(const Dictionary& dict, std::size_t position) {
        const Dictionary* params = nullptr;
        if (const Object* decode_parms = dict.get("DecodeParms")) {
            if (const Dictionary* single = decode_parms->as_dict()) {
                // A single parameter dictionary belongs to the first filter only. With /Crypt at
                // position 0 its /Name is used; with /Crypt at position 1 it is ignored and the
                // result is Identity.
                params = position == 0 ? single : nullptr;
            } else if (const Array* array = decode_parms->as_array();
                       array && position < array->size()) {
                const Object& element = (*array)[position];
                if (const Dictionary* d = element.as_dict()) {
                    params = d;
                } else if (const Stream* s = element.as_stream()) {
                    params = &s->dict;
                }
            }
        }
        if (params) {
            if (auto name = params->get_name("Name")) {
                return *name;
            }
        }
        return kIdentity;
    }

    Object stream(const Stream& s) const {
        Dictionary dict = dictionary(s.dict, false);
        const Object* type = s.dict.get("Type");
        // A cross-reference stream must be readable before the keys are set up, and metadata may
        // be left in the clear by the encryption dictionary. The data of both is passed on as a
        // window into the same buffer, without a copy.
        if (type && (type->is_name("XRef") ||
                     (type->is_name("Metadata") && !handler.dict.encrypt_metadata))) {
            return Stream{std::move(dict), s.buffer, s.start, s.end};
        }
        // The method is chosen from the original dictionary, and before the rebuilt one is moved
        // into the new stream.
        Bytes out = crypt(stream_method(s.dict), s.raw_data());
        return Stream::make(std::move(dict), std::move(out));
    }

    Object walk(const Object& object) const {
        switch (object.kind()) {
            case Kind::String:
                return string(*object.as_string());
            case Kind::Array: {
                Array out;
                out.reserve(object.as_array()->size());
                for (const Object& element : *object.as_array()) {
                    out.push_back(walk(element));
                }
                return out;
            }
            case Kind::Dictionary:
                return dictionary(*object.as_dict(), true);
            case Kind::Stream:
                return stream(*object.as_stream());
            // The remaining kinds hold no string or stream data, so they are returned as they are.
            default:
                return object;
        }
    }
};

}  // namespace

// The number and generation must be those of the indirect object that contains everything passed
// in, since they are handed to the cipher with each string and stream. The same walk serves both
// directions; decrypting only selects which.
Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, bool decrypting) {
    return Walk{handler, number, generation, decrypting}.walk(object);
}

}  // namespace folionix::cos
