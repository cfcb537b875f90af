#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "engine/error.hpp"

namespace folionix::engine {

// Why the page renderer can't read bytes the session is about to store.
struct ReadableFailure {
    enum class Kind : std::uint8_t {
        Unreadable,  // message: the renderer's reason, e.g. a changed page count
        PasswordRequired,
        WrongPassword,
        Other,  // message: the renderer's parse failure
    };
    Kind kind = Kind::Other;
    std::string message;
};

// Reads bytes as the page renderer would, with the open password, and checks their page count.
using ReadableCheck = std::function<std::expected<void, ReadableFailure>(
    const cos::SharedBuffer& bytes, std::optional<std::string_view> password,
    std::uint64_t expected_pages)>;

// Runs the check on bytes about to be stored or handed out. Having no check, a failure of it and
// anything thrown inside all mean the bytes can't be confirmed: the error says why.
Result<void> confirm_readable(const ReadableCheck& check, const cos::SharedBuffer& bytes,
                              std::optional<std::string_view> password,
                              std::uint64_t expected_pages);

}  // namespace folionix::engine
