/*
 * Carries the reason an address was refused as a plain value: a kind, plus the length or the
 * scheme name for the two kinds that have one. Instances come from the named factories, which set
 * the matching extra field, and the text is made only when to_string or fmt asks for it.
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace folionix::engine {

// Why an address from a document was not offered for opening; the display text is inserted into
// the interface's refusal message.
class LinkUriError {
  public:
    enum class Kind : std::uint8_t {
        Empty,
        TooLong,  // length: the address's length in characters
        HiddenCharacters,
        Incomplete,
        Scheme,  // scheme: lower-cased
        MailtoAttachment,
        EncodedText,
    };

    static LinkUriError empty() { return LinkUriError(Kind::Empty); }
    static LinkUriError too_long(std::uint64_t length) {
        LinkUriError e(Kind::TooLong);
        e.length_ = length;
        return e;
    }
    static LinkUriError hidden_characters() { return LinkUriError(Kind::HiddenCharacters); }
    static LinkUriError incomplete() { return LinkUriError(Kind::Incomplete); }
    static LinkUriError scheme(std::string name) {
        LinkUriError e(Kind::Scheme);
        e.scheme_ = std::move(name);
        return e;
    }
    static LinkUriError mailto_attachment() { return LinkUriError(Kind::MailtoAttachment); }
    static LinkUriError encoded_text() { return LinkUriError(Kind::EncodedText); }

    Kind kind() const { return kind_; }
    std::uint64_t length() const { return length_; }
    std::string to_string() const;
    // Compares length and scheme as well as kind, so two TooLong errors for 2049 and 3000
    // characters are unequal.
    bool operator==(const LinkUriError&) const = default;

  private:
    explicit LinkUriError(Kind kind) : kind_(kind) {}

    Kind kind_;
    // Stays 0 unless the kind is TooLong.
    std::uint64_t length_ = 0;
    std::string scheme_;
};

}  // namespace folionix::engine

// Inherits fmt's string formatter, so width and alignment in a format string apply to the finished
// text.
template <>
struct fmt::formatter<folionix::engine::LinkUriError> : fmt::formatter<std::string> {
    auto format(const folionix::engine::LinkUriError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.to_string(), ctx);
    }
};
