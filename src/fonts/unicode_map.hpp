#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fonts/cmap.hpp"

namespace folionix::fonts {

// A ToUnicode range entry: its destination, its first code and its definition order.
struct ToUnicodeEntry {
    std::u16string dest;
    std::uint32_t first_code = 0;
    std::uint32_t order = 0;
};

// A piece of the code line at and above 0x10000 up to the next segment's start.
struct CodeSegment {
    std::uint32_t start = 0;
    bool mapped = false;     // whether a ToUnicode range covers it
    std::uint32_t entry = 0; // index into the entries when mapped
};

// A single-code ToUnicode mapping (bfchar, or one place of a bfrange with an array).
struct CodeOverride {
    std::uint32_t code = 0;
    std::uint32_t order = 0;
    std::string text;  // UTF-8
};

// The text of an entry for a code: the destination's UTF-16 units with the code's offset from
// the entry's first code (0 below it) added to the last unit, decoded to UTF-8. A unit pushed
// past U+FFFF or across the surrogate boundaries, and any unpaired surrogate, become U+FFFD.
std::string utf16_mapping_text(const ToUnicodeEntry& entry, std::uint32_t code);

// The mapping from codes to Unicode text of one font. Where ranges overlap the later definition
// wins; a single-code mapping wins over a range when it was defined later. Codes the ToUnicode
// map leaves out fall back to the encoding's glyph names.
struct UnicodeMap {
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

    std::vector<ToUnicodeEntry> entries;
    // Entry number by code below 0x10000 (kNoEntry where no range covers it); allocated only
    // when the font has ToUnicode ranges.
    std::vector<std::uint32_t> direct;
    std::vector<CodeSegment> segments;     // sorted by start
    std::vector<std::uint64_t> override_bits;  // codes below 0x10000 with an override
    std::vector<CodeOverride> overrides;   // sorted by code, one per code
    std::vector<std::pair<std::uint32_t, std::string>> encoding;  // sorted by code

    static UnicodeMap from_cmap(const ParsedCmap& cmap);

    // The ToUnicode text of a code, without the encoding fallback.
    std::optional<std::string> to_unicode_text(std::uint32_t code) const;
    // The text of a code: ToUnicode first, then the encoding.
    std::optional<std::string> text(std::uint32_t code) const;
    bool empty() const { return entries.empty() && overrides.empty() && encoding.empty(); }

private:
    std::optional<std::uint32_t> range_entry(std::uint32_t code) const;
    const CodeOverride* find_override(std::uint32_t code) const;
};

}  // namespace folionix::fonts
