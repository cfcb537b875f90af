#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/output/combine.hpp"
#include "ui/combine/combine_entry.hpp"

// The form fields that combining will rename, worked out for the list as it stands.
namespace folionix::ui::combine {

using FieldCollisions = std::vector<engine::FieldNameCollision>;

// What the check was last run for, and its answer per entry. Opening every file is the costly
// part, so it runs again only when the entries, their order or their passwords change.
struct FieldCollisionCache {
    std::vector<std::uint64_t> ids;
    std::vector<bool> password_flags;
    std::vector<FieldCollisions> per_entry;
};

using CollisionCheck = std::function<std::vector<FieldCollisions>(
    std::span<const engine::FieldCheckInput>)>;

// Per entry, in list order: its file's fields whose names collide with fields of the files
// before it. Entries split from one file share its answer; the file is checked once, where it
// first appears.
const std::vector<FieldCollisions>& field_collisions(
    FieldCollisionCache& cache, const std::vector<CombineEntry>& files,
    const CollisionCheck& check = engine::field_name_collisions);

// "{n} field names collide with earlier files and will be renamed: {list}", the list naming the
// first three as "name → new name"; empty without collisions.
std::string collision_warning(const FieldCollisions& collisions);

}  // namespace folionix::ui::combine
