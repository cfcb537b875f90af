#include "engine/commands/annotation_kind_label.hpp"

#include "engine/commands/annotation_label.hpp"

namespace folionix::engine {

std::string_view annotation_kind_label(std::string_view subtype,
                                       std::optional<std::string_view> intent) {
    if (intent) {
        if (*intent == "FreeTextCallout")
            return "Callout";
        if (*intent == "FreeTextTypeWriter")
            return "Typewriter";
        if (*intent == "PolygonCloud")
            return "Cloud";
    }
    return annotation_subtype_label(subtype);
}

}  // namespace folionix::engine
