#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::platform {

// An I/O failure: either an operating-system error code, whose text is the system's message for
// it, or one of the writer's own failures with a fixed text.
class Error {
public:
    enum class Kind : std::uint8_t {
        PermissionDenied,
        AlreadyExists,
        NotFound,
        WriteZero,
        Other,
    };

    // From an errno value; the kind is derived from the code.
    static Error from_errno(int code);
    // A fixed message with the given kind.
    static Error fixed(Kind kind, std::string message);

    // The target is read-only: the caller's message tells the user to save a copy instead.
    static Error read_only();
    // The path chosen for a file names a folder.
    static Error is_folder();
    // The folder the file would go into does not exist.
    static Error no_folder(std::string_view folder);
    // Every temporary name tried already existed.
    static Error names_taken();
    // A write accepted no bytes.
    static Error write_zero();

    Kind kind() const { return kind_; }
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    Error(Kind kind, int code, std::string message)
        : kind_(kind), os_code_(code), message_(std::move(message)) {}

    Kind kind_;
    int os_code_;
    std::string message_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::platform

template <>
struct fmt::formatter<folionix::platform::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::platform::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
