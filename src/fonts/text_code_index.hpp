#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/unicode_map.hpp"

namespace folionix::fonts {

// The codes of a font's single-code mappings (ToUnicode's one-code entries, then the encoding's
// glyph names) by their text: where encoding a character looks first. A composite font maps
// tens of thousands of codes, and callers encode text a character at a time, so the index is
// made by the second encoding and serves every one after it (a font read to encode one space
// never pays for it). The tables are filled in steps while the font
// is read and may be replaced after: the index is made again when they no longer are the ones it
// was made from (other storage or size). A copy of a font starts without one. Safe to use from
// several threads at once.
class TextCodeIndex {
public:
    using Codes = std::unordered_map<std::string, std::vector<std::uint32_t>>;

    TextCodeIndex() = default;
    TextCodeIndex(const TextCodeIndex&) {}
    TextCodeIndex& operator=(const TextCodeIndex&) {
        const std::lock_guard lock(mutex_);
        built_.reset();
        return *this;
    }
    ~TextCodeIndex() = default;

    // The index of the map's tables as they are now; none at the first call for them, whose
    // caller looks only for its own characters in the tables.
    std::shared_ptr<const Codes> codes(const UnicodeMap& map) const;

private:
    struct Built;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Built> built_;
};

}  // namespace folionix::fonts
