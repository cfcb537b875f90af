#include "render/inspect_readers.hpp"

#include <vector>

#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "render/inspect_value_rules.hpp"

namespace folionix::render::inspect {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Strips the characters `drop` accepts from both ends of well-formed UTF-8.
template <typename Predicate>
std::string_view strip(std::string_view text, Predicate drop) {
    struct Point {
        std::size_t offset, length;
        char32_t code_point;
    };
    std::vector<Point> points;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        points.push_back({pos, step.length, step.code_point});
        pos += step.length;
    }
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && drop(points[first].code_point))
        ++first;
    while (last > first && drop(points[last - 1].code_point))
        --last;
    if (first == last)
        return {};
    const std::size_t begin = points[first].offset;
    return text.substr(begin, points[last - 1].offset + points[last - 1].length - begin);
}

}  // namespace

cos::SharedObject resolve_or_self(const cos::Document& document, const cos::Object& value) {
    // A chain of references is followed to its end; a missing target, or a 128th reference
    // (a cycle, most likely), leaves the value as it was.
    constexpr int kMaxReferences = 127;
    cos::SharedObject current = cos::share(value);
    for (int followed = 0; const auto id = current->as_reference(); ++followed) {
        if (followed == kMaxReferences)
            return cos::share(value);
        // A reference with another generation than the file records names no object here.
        if (document.generation_of(id->number) != id->generation)
            return cos::share(value);
        cos::SharedObject target = document.get_object(id->number);
        if (!target || target->is_null())
            return cos::share(value);
        current = std::move(target);
    }
    return current;
}

std::optional<cos::Dictionary> resolve_dict(const cos::Document& document,
                                            const cos::Object& value) {
    const cos::SharedObject target = resolve_or_self(document, value);
    // An object is read whole the first time a stage reaches it through a reference: one
    // nested beyond the limit is unreadable, as the object reader would find it.
    if (value.kind() == cos::Kind::Reference && !check_nesting(*target))
        return std::nullopt;
    if (const cos::Dictionary* dict = target->as_dict())
        return *dict;
    if (const cos::Stream* stream = target->as_stream())
        return stream_dictionary(*stream);
    return std::nullopt;
}

std::optional<cos::Dictionary> entry_dict(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = dict.get(key);
    return entry != nullptr ? resolve_dict(document, *entry) : std::nullopt;
}

std::optional<std::string> dict_name(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr)
        return std::nullopt;
    // The name points into the resolved object: keep it alive while the text is made.
    const cos::SharedObject value = resolve_or_self(document, *entry);
    const auto name = value->as_name();
    if (!name)
        return std::nullopt;
    return utf8_text(*name);
}

std::optional<std::string> dict_text(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject value = resolve_or_self(document, *entry);
    std::string text;
    if (const auto name = value->as_name())
        text = utf8_text(*name);
    else if (const cos::String* string = value->as_string())
        text = decode_text(string->bytes);
    else
        return std::nullopt;
    std::string trimmed = trim_text(text);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::string trim_text(std::string_view text) {
    // NUL first, then white space, each once: a NUL inside leading spaces stays.
    const std::string_view without_nul = strip(text, [](char32_t c) { return c == 0; });
    return std::string(strip(without_nul, is_white_space));
}

std::string trim_text_once(std::string_view text) {
    return std::string(strip(text, [](char32_t c) { return c == 0 || is_white_space(c); }));
}

std::string decode_text(std::string_view bytes) {
    return cos::decode_text_string(bytes);
}

std::string utf8_text(std::string_view bytes) {
    return base::to_valid_utf8(bytes);
}

}  // namespace folionix::render::inspect
