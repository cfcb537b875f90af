#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::fonts {

// One codespace range: codes of `length` bytes (1..4) whose every byte lies between the bytes of
// `low` and `high` at the same place.
struct CodespaceRange {
    std::array<std::uint8_t, 4> low{};
    std::array<std::uint8_t, 4> high{};
    std::uint8_t length = 1;

    bool operator==(const CodespaceRange&) const = default;
};

// A ToUnicode mapping as the CMap defines it, with the order of its definition.
struct CmapTextRange {
    std::uint32_t low;
    std::uint32_t high;
    std::u16string dest;  // UTF-16 code units; the last one grows with the code
    std::uint32_t order;
};
struct CmapTextChar {
    std::uint32_t code;
    std::u16string dest;
    std::uint32_t order;
};
struct CmapCidRange {
    std::uint32_t low;
    std::uint32_t high;
    std::uint32_t cid;  // the CID of `low`
};

// What a CMap program (a ToUnicode map or an embedded encoding CMap) defines.
struct ParsedCmap {
    std::vector<CodespaceRange> codespaces;
    std::vector<CmapTextRange> text_ranges;
    std::vector<CmapTextChar> text_chars;  // bfchar, and bfrange entries with an array
    std::vector<CmapCidRange> cid_ranges;  // cidchar and cidrange, in definition order
    std::optional<std::string> use_cmap;   // the name given to usecmap
    bool vertical = false;                 // /WMode 1
};

// Upper bound on the mappings read from one CMap, against hostile input.
inline constexpr std::size_t kMaxCmapEntries = 1u << 20;

// Reads the sections of a CMap program. Never fails: damage ends the section it is in, and
// whatever was read before stays. Codes longer than 4 bytes are ignored.
ParsedCmap parse_cmap(std::string_view program);

}  // namespace folionix::fonts
