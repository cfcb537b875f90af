#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace folionix::create {

// A failure of document creation; `input` names the file it belongs to, when it belongs to one.
struct CreateError {
    std::string message;
    std::string input;

    static CreateError plain(std::string_view message) { return {std::string(message), {}}; }
    static CreateError of_input(std::string_view input, std::string_view message) {
        return {std::string(message), std::string(input)};
    }

    // "{input}: {message}", or the message alone.
    std::string display() const { return input.empty() ? message : input + ": " + message; }
};

template <typename T>
using Result = std::expected<T, CreateError>;

}  // namespace folionix::create
