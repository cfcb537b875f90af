/*
 * Picks names for resource entries by probing a category until a name is free or already fits; the
 * category itself is not changed.
 */
#include "edit/resource_names.hpp"

#include <fmt/format.h>

#include <cstdint>

namespace folionix::edit {

std::string choose_resource_name(const cos::Dictionary& category, const std::string& base,
                                 const HoldsWanted& holds_wanted) {
    std::string name = base;
    for (std::uint64_t n = 1;; ++n) {
        const cos::Object* held = category.get(name);
        if (!held || holds_wanted(*held))
            return name;
        // With "F" and "F-1" holding other values, the third pass tries "F-2" and returns it if
        // free.
        name = fmt::format("{}-{}", base, n);
    }
}

std::string choose_resource_name(const cos::Dictionary& category, const std::string& base,
                                 const cos::Object& value) {
    return choose_resource_name(category, base,
                                [&](const cos::Object& held) { return held == value; });
}

}  // namespace folionix::edit
