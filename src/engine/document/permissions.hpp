#pragma once

#include <cstdint>

namespace folionix::engine {

// The choices of the protection dialog that decide a document's permission bits.
struct PermissionChoices {
    bool owner_password = false;  // without one every bit is granted
    std::uint8_t printing = 0;    // 0 none, 1 low resolution, 2 high resolution
    std::uint8_t changes = 0;     // 0 none, 1 assembly, 2 form filling, 3 + commenting, 4 all but extraction
    bool copying = false;
    bool screen_reader = false;
};

// The /P bits for those choices; values out of range grant nothing.
std::uint32_t protection_permissions(const PermissionChoices& choices);

// The permission bits that the restriction notice looks at: print, modify, copy, annotate, fill
// forms, extract for accessibility, assemble, high-quality print.
inline constexpr std::uint32_t kRestrictionMask = 0xf3c;

}  // namespace folionix::engine
