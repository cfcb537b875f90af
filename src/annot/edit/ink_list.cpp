// Reading the strokes of a freehand drawing.
#include "annot/edit/ink_list.hpp"

#include <cmath>

#include "annot/dict_values.hpp"
#include "annot/edit/style_rewrite.hpp"

namespace folionix::annot {

std::vector<Stroke> read_ink_strokes(const cos::Document& document,
                                     const cos::Dictionary& annotation) {
    std::vector<Stroke> strokes;
    const cos::Object* value = annotation.get("InkList");
    if (!value)
        return strokes;
    const auto elements = take_array(document.resolve(*value));
    if (!elements)
        return strokes;
    for (const cos::Object& element : *elements) {
        const std::vector<double> numbers = resolve_numbers(document, &element);
        Stroke stroke;
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            // A point that is not finite can be neither drawn nor written back.
            if (std::isfinite(numbers[i]) && std::isfinite(numbers[i + 1]))
                stroke.push_back({numbers[i], numbers[i + 1]});
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

}  // namespace folionix::annot
