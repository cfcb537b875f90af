#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "render/render_settings.hpp"

namespace folionix::render {

// Why bytes the system produced cannot be read back.
struct VerifyError {
    enum class Kind { Unreadable, PasswordRequired, WrongPassword, Unsupported };
    Kind kind;
    std::string message;  // Unreadable and Unsupported

    std::string to_string() const;
};

// Parses the bytes as the renderer would and checks the page count.
std::expected<void, VerifyError> verify_readable(const cos::SharedBuffer& bytes,
                                                 const std::optional<std::string>& password,
                                                 std::uint64_t expected_pages);

}  // namespace folionix::render

template <>
struct fmt::formatter<folionix::render::VerifyError> : fmt::formatter<std::string> {
    auto format(const folionix::render::VerifyError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.to_string(), ctx);
    }
};
