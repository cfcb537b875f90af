/*
 * Finds translations by exact English text and reports a miss as an empty optional, so the caller
 * chooses the fallback. A hit is a view into the map's own string and must not outlive the
 * catalogue.
 */
#include "i18n/catalog.hpp"

namespace folionix::i18n {

std::optional<std::string_view> Catalog::lookup(std::string_view english) const {
    if (plain.empty()) {
        return std::nullopt;
    }
    const auto it = plain.find(english);
    if (it == plain.end()) {
        return std::nullopt;
    }
    return std::string_view(it->second);
}

std::optional<std::string_view> Catalog::lookup_ctx(std::string_view context,
                                                    std::string_view english) const {
    if (contexts.empty()) {
        return std::nullopt;
    }
    // An unknown context ends the search here; `plain` is not consulted.
    const auto inner = contexts.find(context);
    if (inner == contexts.end()) {
        return std::nullopt;
    }
    const auto it = inner->second.find(english);
    if (it == inner->second.end()) {
        return std::nullopt;
    }
    return std::string_view(it->second);
}

}  // namespace folionix::i18n
