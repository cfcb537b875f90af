#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::forms {

// Arrays inside a call's arguments are read this deep.
inline constexpr std::size_t kMaxArgumentNesting = 64;

// One literal argument of a recognised call.
struct ScriptValue {
    enum class Kind : std::uint8_t { Number, Text, Bool, Array };

    Kind kind = Kind::Number;
    double number = 0;
    std::string text;
    bool flag = false;
    std::vector<ScriptValue> items;

    static ScriptValue of_number(double n) { return ScriptValue{Kind::Number, n, {}, false, {}}; }
    static ScriptValue of_text(std::string t) {
        return ScriptValue{Kind::Text, 0, std::move(t), false, {}};
    }
    static ScriptValue of_bool(bool b) { return ScriptValue{Kind::Bool, 0, {}, b, {}}; }
    static ScriptValue of_array(std::vector<ScriptValue> v) {
        return ScriptValue{Kind::Array, 0, {}, false, std::move(v)};
    }

    std::optional<double> as_number() const;
    std::optional<std::string> as_text() const;
    bool truth() const;
    // The number clamped to 0..255 and cut toward zero; 0 without a number.
    std::uint8_t small_count() const;

    bool operator==(const ScriptValue&) const = default;
};

using ScriptArgs = std::vector<ScriptValue>;

// The arguments of the first call of the function in the script, when every one of them is a
// literal. A name glued to a preceding letter, digit or "_" is another function: none.
std::optional<ScriptArgs> find_call(std::string_view script, std::string_view function);

// The arguments when the whole script is exactly one call of the function with literal
// arguments (nothing before the name, nothing after the closing parenthesis).
std::optional<ScriptArgs> exact_call(std::string_view script, std::string_view function);

// Whether the whole script is one call of the function, whatever its arguments: parentheses,
// brackets and braces balance (strings skipped) and the call's ")" ends the script.
bool is_single_call(std::string_view script, std::string_view function);

// Texts of an array argument: texts as they are, numbers as their text, the rest skipped.
std::vector<std::string> text_list(const std::vector<ScriptValue>& items);

// Argument `index` (0-based) when present.
const ScriptValue* argument(const ScriptArgs& args, std::size_t index);

}  // namespace folionix::forms
