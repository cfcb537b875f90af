/*
 * Reads loosely typed values from PDF dictionaries into plain C++ ones. The dictionary readers
 * resolve the entry first, then test its kind, and return copies that don't depend on the resolved
 * object.
 */
#include "sign/pdf/dict_readers.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "crypt/utf8.hpp"

namespace folionix::sign::pdf {

// The pointer leads into the object, which has to outlive it.
const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Stream* stream = object.as_stream()) {
        return &stream->dict;
    }
    return object.as_dict();
}
namespace {

std::string_view trim_nul(std::string_view text) {
    while (!text.empty() && text.front() == '\0') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::string> dict_text(const cos::Document& document,
                                     const cos::Dictionary& dictionary, std::string_view key) {
    const cos::Object* entry = dictionary.get(key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const cos::SharedObject value = document.resolve(*entry);
    std::string text;
    if (const cos::String* string = value ? value->as_string() : nullptr) {
        text = cos::decode_text_string(string->bytes);
    } else if (const auto name = value ? value->as_name() : std::nullopt) {
        // Names are bytes without a declared encoding, so they are read as UTF-8 with a lossy
        // conversion rather than refused.
        text = crypt::utf8_lossy(*name);
    } else {
        return std::nullopt;
    }
    const std::string_view trimmed = base::trim_white_space(trim_nul(text));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

std::optional<std::vector<double>> dict_numbers(const cos::Document& document,
                                                const cos::Dictionary& dictionary,
                                                std::string_view key) {
    const cos::Object* entry = dictionary.get(key);
    const cos::SharedObject value = entry ? document.resolve(*entry) : nullptr;
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (array == nullptr) {
        return std::nullopt;
    }
    // Skipped elements leave no gap: [1 /A 2] gives 1 and 2, so positions can shift and callers
    // need to check the size. An array without numbers gives an empty vector, not nothing.
    std::vector<double> out;
    for (const cos::Object& element : *array) {
        const cos::SharedObject item = document.resolve(element);
        if (const auto number = item ? item->as_number() : std::nullopt) {
            out.push_back(*number);
        }
    }
    return out;
}

std::optional<Bytes> decode_hex_contents(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 2);
    // The first digit of a pair waits here; -1 means none is waiting. Blanks may split a pair.
    int high = -1;
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
            continue;
        }
        const int digit = base::hex_digit_value(c);
        if (digit < 0) {
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // "4A 5" gives the bytes 4A and 50, as PDF reads a missing last digit as zero.
    if (high >= 0) {
        out.push_back(static_cast<std::uint8_t>(high << 4));
    }
    return out;
}

}  // namespace folionix::sign::pdf
