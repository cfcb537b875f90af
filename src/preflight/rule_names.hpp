#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "cos/object.hpp"

// What PDF/A forbids by name, shared by the check and the repairs.
namespace folionix::preflight {

inline constexpr std::array<std::string_view, 11> kForbiddenActions{
    "Launch", "Sound", "Movie", "ResetForm", "ImportData", "Hide", "SetOCGState",
    "Rendition", "Trans", "GoTo3DView", "JavaScript"};
inline constexpr std::array<std::string_view, 5> kMultimediaAnnotations{"3D", "Sound", "Movie",
                                                                       "Screen", "RichMedia"};

inline bool one_of(std::optional<std::string_view> text, std::span<const std::string_view> list) {
    return text && std::find(list.begin(), list.end(), *text) != list.end();
}

// An action of a forbidden type: S names one, and the dictionary is an action (Type Action, or
// no Type Name and not a structure element, which has S beside P and K).
inline bool is_forbidden_action_dictionary(const cos::Dictionary& dict) {
    if (!one_of(dict.get_name("S"), kForbiddenActions)) return false;
    const cos::Object* type = dict.get("Type");
    if (type != nullptr && type->as_name()) return *type->as_name() == "Action";
    return !(dict.contains_key("P") && dict.contains_key("K"));
}

// Nesting below which inline values are not looked into.
inline constexpr int kInlineDepthLimit = 32;

// Calls `found` with each forbidden action written directly inside `value` (a dictionary's or
// array's elements, at any depth, not `value` itself; references are not followed). An action
// stored inline, as a link's /A or the catalog's /OpenAction often is, is no object of its own.
template <class Found>
void for_each_inline_forbidden_action(const cos::Object& value, Found&& found, int depth = 0) {
    if (depth >= kInlineDepthLimit) return;
    const auto look = [&](const cos::Object& item) {
        const cos::Dictionary* dict = item.as_dict();
        if (dict != nullptr && is_forbidden_action_dictionary(*dict)) found(*dict);
        for_each_inline_forbidden_action(item, found, depth + 1);
    };
    if (const cos::Dictionary* dict = value.as_dict()) {
        for (const cos::DictEntry& entry : *dict) look(entry.value);
    } else if (const cos::Stream* stream = value.as_stream()) {
        for (const cos::DictEntry& entry : stream->dict) look(entry.value);
    } else if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& item : *array) look(item);
    }
}

}  // namespace folionix::preflight
