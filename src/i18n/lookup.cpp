#include "i18n/lookup.hpp"

#include <algorithm>

#include "i18n/placeholders.hpp"

namespace folionix::i18n {

std::string_view tr(std::string_view english) {
    return current_language().catalog().lookup(english).value_or(english);
}

std::string_view tr_ctx(std::string_view context, std::string_view english) {
    const Catalog& catalog = current_language().catalog();
    if (auto found = catalog.lookup_ctx(context, english)) {
        return *found;
    }
    return catalog.lookup(english).value_or(english);
}

std::string tr_plural(const Language& language, std::uint64_t n, std::string_view one,
                      std::string_view other) {
    const std::size_t index = language.plural_rule(n);
    const Catalog& catalog = language.catalog();
    std::string_view form = n == 1 ? one : other;
    if (!catalog.plurals.empty()) {
        std::string key;
        key.reserve(one.size() + 1 + other.size());
        key.append(one).append("|").append(other);
        const auto it = catalog.plurals.find(key);
        if (it != catalog.plurals.end() && !it->second.empty()) {
            form = it->second[std::min(index, it->second.size() - 1)];
        }
    }
    const std::string count = std::to_string(n);
    return fill_placeholders(form, {{"n", count}});
}

}  // namespace folionix::i18n
