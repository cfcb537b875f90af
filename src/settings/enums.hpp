/*
 * Ties each interface enumeration to its stored spellings through a specialisation of Spellings,
 * whose array is indexed by the enumerator's value. spelling goes from value to text, and
 * enum_from_name searches the same array to go back. Enumerators must therefore count up from 0
 * without gaps, and the names must be distinct and stand in the same order.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace folionix::settings {

// Interface enumerations kept in the settings record, stored by their spelling (exact case).
enum class SidePanel : std::uint8_t {
    Comments, Bookmarks, Pages, Fields, Layers, Attachments, Signatures, Accessibility, Tags,
    Search, Compare
};
enum class WorkspaceMode : std::uint8_t { All, Read, Edit, Convert, Sign };
enum class Column : std::uint8_t { Name, Pages, Size, Modified, Warnings };
enum class ScrollSpeed : std::uint8_t { Slow, Normal, Fast };
enum class ThemePreference : std::uint8_t { System, Light, Dark };
enum class Units : std::uint8_t { Inches, Millimetres, Centimetres, Points };
enum class AnimationEffects : std::uint8_t { System, On, Off };

// The primary template has no definition, so using an enumeration without a specialisation fails
// to compile.
template <typename E>
struct Spellings;

template <>
struct Spellings<SidePanel> {
    // A list shorter than the written size still compiles, with empty views at the end, so a new
    // enumerator needs both the size and its name added.
    static constexpr std::array<std::string_view, 11> names = {
        "Comments", "Bookmarks", "Pages", "Fields", "Layers", "Attachments", "Signatures",
        "Accessibility", "Tags", "Search", "Compare"};
};
template <>
struct Spellings<WorkspaceMode> {
    static constexpr std::array<std::string_view, 5> names = {"all", "read", "edit", "convert",
                                                              "sign"};
};
template <>
struct Spellings<Column> {
    static constexpr std::array<std::string_view, 5> names = {"name", "pages", "size", "modified",
                                                              "warnings"};
};
template <>
struct Spellings<ScrollSpeed> {
    static constexpr std::array<std::string_view, 3> names = {"slow", "normal", "fast"};
};
template <>
struct Spellings<ThemePreference> {
    // Capitalised, while AnimationEffects uses lower case; matching is exact, so "system" is no
    // ThemePreference.
    static constexpr std::array<std::string_view, 3> names = {"System", "Light", "Dark"};
};
template <>
struct Spellings<Units> {
    static constexpr std::array<std::string_view, 4> names = {"inches", "millimetres",
                                                              "centimetres", "points"};
};
template <>
struct Spellings<AnimationEffects> {
    static constexpr std::array<std::string_view, 3> names = {"system", "on", "off"};
};

template <typename E>
std::string_view spelling(E value) {
    return Spellings<E>::names[static_cast<std::size_t>(value)];
}

// The value whose spelling is exactly the text; nothing otherwise.
template <typename E>
std::optional<E> enum_from_name(std::string_view text) {
    const auto& names = Spellings<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // For Column, "size" matches at 2 and gives Column::Size, while "Size" gives nothing.
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace folionix::settings
