// Reads arbitrary bytes as a CMap program (a ToUnicode map or an encoding CMap), builds the
// code-to-text map from it and looks codes up: nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fonts/cmap.hpp"
#include "fonts/unicode_map.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fonts::ParsedCmap cmap =
        fonts::parse_cmap(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto map = fonts::UnicodeMap::from_cmap(cmap);
    // The ends of each range and its neighbours are where off-by-one faults show.
    for (const auto& range : cmap.text_ranges) {
        for (const std::uint32_t code : {range.low, range.high, range.low - 1, range.high + 1}) {
            (void)map.text(code);
        }
    }
    for (const auto& single : cmap.text_chars) {
        (void)map.text(single.code);
    }
    for (std::uint32_t code = 0; code < 256; ++code) {
        (void)map.text(code);
    }
    return 0;
}
