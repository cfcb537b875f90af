#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"
#include "i18n/lookup.hpp"

namespace folionix::print {

// The one error of printing: a page selection that names no page, a layout the planner refuses,
// a spooler's message or a failure of the PDF writer.
class PrintError {
  public:
    enum class Kind : std::uint8_t {
        NoPages,
        PageOutOfRange,  // number: as typed; count: the page count
        NotAPage,        // text: the trimmed token
        TooManyPages,    // the selection expands past its bound
        Layout,          // text: the planner's message
        Spool,           // text: the spooler's message
        Pdf,             // the writer's error
    };

    static PrintError no_pages() { return PrintError(Kind::NoPages); }
    static PrintError page_out_of_range(std::uint64_t number, std::uint64_t count);
    static PrintError not_a_page(std::string token);
    static PrintError too_many_pages() { return PrintError(Kind::TooManyPages); }
    static PrintError layout(std::string message);
    static PrintError spool(std::string message);
    static PrintError pdf(cos::Error error);

    Kind kind() const { return kind_; }
    std::uint64_t number() const { return number_; }
    std::uint64_t count() const { return count_; }
    const std::string& text() const { return text_; }

    // The English text.
    std::string to_string() const;
    // The text in the interface language: the selection's texts are translated, every other
    // message (composed by the planner, the spooler or the writer) is shown as it came.
    std::string localized(const i18n::Translate& translate) const;

    bool operator==(const PrintError&) const = default;

  private:
    explicit PrintError(Kind kind) : kind_(kind), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    std::uint64_t number_ = 0;
    std::uint64_t count_ = 0;
    std::string text_;
    cos::Error cos_;
};

template <typename T>
using Result = std::expected<T, PrintError>;

}  // namespace folionix::print

template <>
struct fmt::formatter<folionix::print::PrintError> : fmt::formatter<std::string_view> {
    auto format(const folionix::print::PrintError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
