/*
 * Gives the display text of whichever alternative the variant holds, delegating for an annotation
 * error.
 */
#include "annot/measure/measure_error.hpp"

namespace folionix::annot::measure {

std::string MeasureError::to_string() const {
    if (const auto* error = std::get_if<AnnotError>(&value_)) {
        return error->to_string();
    }
    return std::get<std::string>(value_);
}

}  // namespace folionix::annot::measure
