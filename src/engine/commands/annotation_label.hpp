#pragma once

#include <string_view>

namespace folionix::engine {

// The name the interface gives an annotation subtype ("Ink" is a "Pencil"); subtypes without a
// name of their own come back unchanged.
std::string_view annotation_subtype_label(std::string_view subtype);

}  // namespace folionix::engine
