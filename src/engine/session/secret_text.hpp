#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folionix::engine {

// A password kept by the session. Its bytes are wiped whenever a holder lets go of them, so a
// closed document leaves no password behind in freed memory. Never logged or written to disk.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) : text_(text) {}
    SecretText(const SecretText& other) : text_(other.text_) {}
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText() { wipe(); }

    std::string_view view() const { return text_; }
    bool operator==(const SecretText& other) const { return text_ == other.text_; }

private:
    void wipe();

    std::string text_;
};

using OptionalSecret = std::optional<SecretText>;

inline std::optional<std::string_view> view_of(const OptionalSecret& secret) {
    return secret ? std::optional(secret->view()) : std::nullopt;
}

}  // namespace folionix::engine
