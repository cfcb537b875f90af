#pragma once

#include <optional>
#include <string_view>

namespace folionix::engine {

// The kind of a comment as the interface names it: three intents name kinds of their own
// ("Callout", "Typewriter", "Cloud") whatever the subtype; otherwise the subtype's name. Views
// either a constant or the subtype argument; allocates nothing.
std::string_view annotation_kind_label(std::string_view subtype,
                                       std::optional<std::string_view> intent);

}  // namespace folionix::engine
