#pragma once

#include <fmt/format.h>

#include <expected>
#include <string>
#include <utility>

namespace folionix::js::formcalc {

// The error of a FormCalc parse or run: one English text without a final full stop, shown to
// the user as it is. Syntax errors begin with "line " and the line number.
class Error {
  public:
    explicit Error(std::string text) : text_(std::move(text)) {}

    const std::string& to_string() const { return text_; }
    bool operator==(const Error&) const = default;

  private:
    std::string text_;
};

template <typename T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string text) {
    return std::unexpected(Error(std::move(text)));
}

}  // namespace folionix::js::formcalc

template <>
struct fmt::formatter<folionix::js::formcalc::Error> : fmt::formatter<std::string> {
    auto format(const folionix::js::formcalc::Error& e, format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.to_string(), ctx);
    }
};
