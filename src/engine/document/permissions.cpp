/*
 * Turns the dialog's choices into permission bits by table lookup and OR. Printing 2 (0x804),
 * changes 3 (0x120) and copying (0x210) give 0xB34; copying already carries the screen reader's
 * 0x200.
 */
#include "engine/document/permissions.hpp"

#include <array>

namespace folionix::engine {

std::uint32_t protection_permissions(const PermissionChoices& choices) {
    if (!choices.owner_password) return 0xFFFFFFFFu;
    constexpr std::array<std::uint32_t, 3> kPrinting{0, 0x4, 0x804};
    constexpr std::array<std::uint32_t, 5> kChanges{0, 0x400, 0x100, 0x120, 0x128};
    std::uint32_t bits = 0;
    if (choices.printing < kPrinting.size()) bits |= kPrinting[choices.printing];
    if (choices.changes < kChanges.size()) bits |= kChanges[choices.changes];
    if (choices.copying) bits |= 0x210;
    if (choices.screen_reader) bits |= 0x200;
    return bits;
}

}  // namespace folionix::engine
