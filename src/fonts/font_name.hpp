#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace folionix::fonts {

// The comparison key of a font name: the part after a subset tag ("ABCDEF+"), letters and digits
// only, lower-cased, accented and other Latin letters folded to their base letters.
std::string font_name_key(std::string_view name);

// A standard-14 class read from a font name.
struct Standard14Class {
    int index;   // 0..13, in the order of STANDARD14_WIDTHS
    bool exact;  // the name names the family; false when it only hints at it
    bool operator==(const Standard14Class&) const = default;
};

// The standard-14 face a font name stands for. The key is the part after the last "+", ASCII
// letters (lower-cased) and digits only; "bold" adds 1 and "italic"/"oblique" 2 to the family's
// first index. Words are tested in order: symbol, zapf/dingbat, courier, mono (hint), times,
// sans (Helvetica; "arial"/"helvetica" exact, else a hint), serif/roman (hint),
// helvetica/arial. "sans" comes before "serif" so that "Microsoft Sans Serif" is not Times.
std::optional<Standard14Class> standard14_by_name(std::string_view name);

struct InstalledFace {
    std::string family;
    std::string style;
    bool operator==(const InstalledFace&) const = default;
};

// The face that draws a font that is not embedded, and why (reason 0 none, 1 standard class,
// 2 class hint, 3 matching installed font, 5 CJK ordering without a face, 6 descriptor flags).
struct SubstituteChoice {
    std::variant<std::monostate, int, InstalledFace> face;
    std::uint8_t reason = 0;
    bool operator==(const SubstituteChoice&) const = default;
};

SubstituteChoice choose_substitute(std::string_view name, std::optional<std::string_view> ordering,
                                   std::uint32_t flags, bool embedded);

}  // namespace folionix::fonts
