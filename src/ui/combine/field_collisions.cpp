/*
 * Finds, for each listed entry, the form fields that would be renamed because earlier files use
 * the same names, and words the warning about them. The check runs once per distinct file, and
 * entries split from one file share its result. The answer is cached for the whole list and
 * rebuilt when the ids, their order or the presence of a password changes.
 */
#include "ui/combine/field_collisions.hpp"

#include <algorithm>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::combine {

// The returned reference leads into `cache`, so its contents change when a later call rebuilds the
// answer.
const std::vector<FieldCollisions>& field_collisions(FieldCollisionCache& cache,
                                                     const std::vector<CombineEntry>& files,
                                                     const CollisionCheck& check) {
    std::vector<std::uint64_t> ids;
    std::vector<bool> password_flags;
    for (const CombineEntry& entry : files) {
        ids.push_back(entry.id);
        password_flags.push_back(entry.password.has_value());
    }
    if (ids == cache.ids && password_flags == cache.password_flags &&
        cache.per_entry.size() == files.size())
        return cache.per_entry;

    std::vector<std::uint64_t> sources;
    std::vector<engine::FieldCheckInput> inputs;
    for (const CombineEntry& entry : files) {
        // Keys 5, 7, 5 give the sources {5, 7}, and the three entries later read results 0, 1 and
        // 0.
        if (std::find(sources.begin(), sources.end(), entry.file_key) != sources.end()) continue;
        sources.push_back(entry.file_key);
        inputs.push_back({entry.name, entry.bytes, entry.password});
    }
    // Run before the cache is touched, so an exception from the check leaves the previous answer
    // whole.
    const std::vector<FieldCollisions> found = check(inputs);
    cache.per_entry.clear();
    for (const CombineEntry& entry : files) {
        const auto at = std::find(sources.begin(), sources.end(), entry.file_key) - sources.begin();
        // If the check returns fewer results than it had inputs, the remaining files count as
        // having no collisions.
        cache.per_entry.push_back(static_cast<std::size_t>(at) < found.size()
                                      ? found[static_cast<std::size_t>(at)]
                                      : FieldCollisions{});
    }
    cache.ids = std::move(ids);
    cache.password_flags = std::move(password_flags);
    return cache.per_entry;
}

std::string collision_warning(const FieldCollisions& collisions) {
    if (collisions.empty()) return {};
    std::string list;
    // Names at most three, while {n} below counts them all: with 5 collisions the text says 5 and
    // lists the first 3.
    for (std::size_t i = 0; i < std::min<std::size_t>(collisions.size(), 3); ++i) {
        if (i > 0) list += ", ";
        list += collisions[i].name + " \u2192 " + collisions[i].new_name;
    }
    const std::string text = i18n::tr_plural(
        i18n::current_language(), collisions.size(),
        "{n} field name collides with earlier files and will be renamed: {list}",
        "{n} field names collide with earlier files and will be renamed: {list}");
    return i18n::fill_placeholders(text, {{"list", list}});
}

}  // namespace folionix::ui::combine
