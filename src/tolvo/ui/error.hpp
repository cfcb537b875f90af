#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace folionix::tolvo_ui {

// A stored or requested value that could not be read. The message is the exact text a caller
// shows or returns; it follows the wording of the JSON library the stored forms were first
// written with ("invalid type: ..., expected ...").
class Error {
  public:
    explicit Error(std::string message) : message_(std::move(message)) {}

    const std::string& to_string() const { return message_; }
    bool operator==(const Error&) const = default;

  private:
    std::string message_;
};

}  // namespace folionix::tolvo_ui

template <>
struct fmt::formatter<folionix::tolvo_ui::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::tolvo_ui::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
