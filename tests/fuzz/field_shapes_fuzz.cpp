// Form-field detection over outside input: content bytes scanned for boxes and rules and the
// shapes made into proposals, or the bytes read as a small RGBA picture of a page.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "content/parse.hpp"
#include "forms/detect/page_shapes.hpp"
#include "forms/detect/raster_shapes.hpp"
#include "forms/detect/shapes_to_fields.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace folionix;
    if (size < 2)
        return 0;
    const std::span<const std::uint8_t> rest(data + 2, size - 2);
    forms::PageShapes shapes;
    if (data[0] % 2 == 0) {
        shapes = forms::shapes_from_operations(content::parse(rest).operations);
    } else {
        const std::uint32_t width = 8 + data[1] % 64;
        const std::uint32_t height = static_cast<std::uint32_t>(rest.size() / 4 / width);
        shapes = forms::find_raster_shapes(rest.first(4ull * width * height), width, height,
                                           0.25 + (data[1] >> 6));
    }
    std::vector<std::string> names{"Text1"};
    const std::vector<forms::PageWord> words{{"Name:", {0, 0, 30, 10}}, {"___", {40, 0, 70, 10}}};
    forms::shapes_to_fields(words, shapes, {{0, 0, 5, 5}}, names);
    return 0;
}
