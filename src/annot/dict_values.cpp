/*
 * Reads typed values out of PDF dictionaries and writes entries back. The readers that take a
 * document follow references, while the others see direct objects only. They also differ in how
 * they treat an element that is not a number: it is skipped, replaced by 0 or makes the whole read
 * fail, so they are not interchangeable.
 */
#include "annot/dict_values.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    const cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

// The pointer leads into `object` itself, so edits made through it change that object, and it must
// not be used after the object is gone.
cos::Dictionary* dictionary_of(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

std::optional<std::string> dict_get_text(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value) {
        return std::nullopt;
    }
    const cos::SharedObject loaded = document.resolve(*value);
    std::string text;
    if (const cos::String* string = loaded->as_string()) {
        text = cos::decode_text_string(string->bytes);
    } else if (const auto name = loaded->as_name()) {
        text = cos::utf8::decode_lossy(*name);
    } else {
        return std::nullopt;
    }
    // The view only narrows over `text`, without copying. NULs go first, so white space that they
    // enclosed is still trimmed afterwards.
    std::string_view view = text;
    while (!view.empty() && view.front() == '\0') {
        view.remove_prefix(1);
    }
    while (!view.empty() && view.back() == '\0') {
        view.remove_suffix(1);
    }
    view = base::trim_white_space(view);
    if (view.empty()) {
        return std::nullopt;
    }
    // An owning copy is needed here, because `view` points into the local `text`.
    return std::string(view);
}

std::vector<float> dict_get_floats(const cos::Document& document, const cos::Dictionary& dict,
                                   std::string_view key) {
    std::vector<float> out;
    const cos::Object* value = dict.get(key);
    if (!value) {
        return out;
    }
    const cos::SharedObject loaded = document.resolve(*value);
    const cos::Array* array = loaded->as_array();
    if (!array) {
        return out;
    }
    out.reserve(array->size());
    for (const cos::Object& item : *array) {
        const cos::SharedObject element = document.resolve(item);
        const auto number = element->as_number();
        // A placeholder 0 keeps the later elements at their index: [1 /X 3] gives 1, 0, 3.
        out.push_back(number ? static_cast<float>(*number) : 0.0f);
    }
    return out;
}

std::optional<std::vector<double>> dict_get_numbers(const cos::Dictionary& dict,
                                                    std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<double> out;
    out.reserve(array->size());
    for (const cos::Object& item : *array) {
        const auto number = item.as_number();
        if (!number) {
            // One element of another kind rejects the whole array, whereas an empty array succeeds
            // with an empty vector.
            return std::nullopt;
        }
        out.push_back(*number);
    }
    return out;
}

std::vector<double> collect_numbers(const cos::Array& items) {
    std::vector<double> out;
    for (const cos::Object& item : items) {
        if (const auto number = item.as_number()) {
            out.push_back(*number);
        }
    }
    return out;
}

std::vector<double> resolve_numbers(const cos::Document& document, const cos::Object* value) {
    std::vector<double> out;
    if (!value) {
        return out;
    }
    const cos::SharedObject loaded = document.resolve(*value);
    const cos::Array* array = loaded->as_array();
    if (!array) {
        return out;
    }
    for (const cos::Object& item : *array) {
        // Skipping shortens the list, so positions are not kept as they are in dict_get_floats: [1
        // /X 3] gives 1, 3.
        if (const auto number = document.resolve(item)->as_number()) {
            out.push_back(*number);
        }
    }
    return out;
}

void dict_set(cos::Dictionary& dict, std::string_view key, cos::Object value) {
    dict.set(key, std::move(value));
}

void dict_set_string(cos::Dictionary& dict, std::string_view key, cos::String value) {
    dict.set(key, cos::Object(std::move(value)));
}

std::optional<std::vector<Point>> dict_get_points(const cos::Dictionary& dict,
                                                  std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (!array)
        return std::nullopt;
    // Other elements are dropped before the pairing, so the count that matters is that of the
    // numbers: [1 2 /X 3 4] gives (1, 2) and (3, 4), while [1 2 3 /X 4 5] has five numbers and is
    // refused.
    const std::vector<double> numbers = collect_numbers(*array);
    if (numbers.size() < 4 || numbers.size() % 2 != 0 ||
        !std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    std::vector<Point> points;
    points.reserve(numbers.size() / 2);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

// Goes through dictionary_of, so the dictionary of a stream object is read as well.
std::int64_t annotation_flags(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = document.get_object(number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict ? flags_value(document, *dict) : 0;
}

std::int64_t flags_value(const cos::Document& document, const cos::Dictionary& annotation) {
    const cos::Object* value = annotation.get("F");
    if (!value) {
        return 0;
    }
    // A missing entry and an unusable one both read as 0, which means no flag is set, so callers
    // can mask the result without a further check.
    return document.resolve(*value)->as_whole_number().value_or(0);
}

}  // namespace folionix::annot
