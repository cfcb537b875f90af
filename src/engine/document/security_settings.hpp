#pragma once

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/error.hpp"
#include "engine/session/secret_text.hpp"

namespace folionix::engine {

// The protection the user chose in the protect dialog. The passwords are secrets: wiped when
// released, and the formatter below never prints them.
struct SecuritySettings {
    OptionalSecret open_password;         // needed to open the document (user password)
    OptionalSecret permissions_password;  // lifts the restrictions (owner password)
    bool allow_copy = false;
    bool allow_screen_readers = false;
    bool encrypt_metadata = true;
    std::uint8_t printing = 0;  // 0 not allowed, 1 low resolution, 2 high resolution
    std::uint8_t level = 3;     // 0 RC4 40-bit, 1 RC4 128-bit, 2 AES-128, 3 AES-256
    std::uint8_t changes = 0;   // 0 none, 1 pages, 2 forms and signing, 3 + comments, 4 all but extraction

    // The P value as chosen: every bit (0xFFFFFFFF) without a permissions password. The bits
    // that the file format requires set are added where /P is written.
    std::uint32_t permission_bits() const;
};

// Success, or the first of the checks that the settings fail, as a plain message.
Result<void> check_security_settings(const SecuritySettings& settings);

// What one protection hands to the document: made for one application and then consumed.
struct EncryptionRequest {
    std::array<std::uint8_t, 32> seed{};
    std::string open_password;         // empty when none
    std::string permissions_password;  // the given one or the generated one
    std::uint32_t permissions = 0;
    std::uint8_t level = 3;
    bool encrypt_metadata = true;

    EncryptionRequest() = default;
    EncryptionRequest(EncryptionRequest&&) = default;
    EncryptionRequest& operator=(EncryptionRequest&&) = default;
    EncryptionRequest(const EncryptionRequest&) = delete;
    EncryptionRequest& operator=(const EncryptionRequest&) = delete;
    ~EncryptionRequest();
};

}  // namespace folionix::engine

// Shows which passwords are set and the choices, never a password itself: settings travel
// through logs and automation replies.
template <>
struct fmt::formatter<folionix::engine::SecuritySettings> : fmt::formatter<std::string_view> {
    auto format(const folionix::engine::SecuritySettings& s, fmt::format_context& ctx) const {
        const std::string text = fmt::format(
            "open password {}, permissions password {}, level {}, printing {}, changes {}, "
            "copy {}, screen readers {}, encrypt metadata {}",
            s.open_password ? "set" : "none", s.permissions_password ? "set" : "none", s.level,
            s.printing, s.changes, s.allow_copy, s.allow_screen_readers, s.encrypt_metadata);
        return fmt::formatter<std::string_view>::format(text, ctx);
    }
};
