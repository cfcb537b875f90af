#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace folionix::xml {

// Why a text was not read as XML. The readers above put these texts in their own messages, so
// each kind keeps one fixed wording.
class Error {
public:
    enum class Kind {
        TooDeep,       // nested past kMaxDepth (found before parsing)
        Doctype,       // a document type declaration
        TooManyNodes,  // more than kMaxNodes nodes
        TooLarge,      // more bytes than the parser takes in one piece
        OutOfMemory,
        Malformed,     // expat's own reason, with its line
    };

    Error(Kind kind, std::string message, std::size_t line = 0)
        : kind_(kind), message_(std::move(message)), line_(line) {}

    Kind kind() const { return kind_; }
    // The reason alone: expat's words for Malformed ("junk after document element").
    const std::string& message() const { return message_; }
    // The reason with the line for Malformed: "junk after document element (line 25)".
    std::string to_string() const {
        return kind_ == Kind::Malformed ? fmt::format("{} (line {})", message_, line_) : message_;
    }
    bool operator==(const Error&) const = default;

private:
    Kind kind_;
    std::string message_;
    std::size_t line_;
};

}  // namespace folionix::xml

template <>
struct fmt::formatter<folionix::xml::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::xml::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
