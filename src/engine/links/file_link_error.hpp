#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace folionix::engine {

// Why a file-link path is not a local file path.
enum class NotLocalReason : std::uint8_t { OtherComputer, Device, NotAFilePath, Invalid };

std::string_view to_string(NotLocalReason reason);

// Why a link to another PDF file is not followed; shown after "Couldn't follow linked PDF: ".
class FileLinkError {
  public:
    enum class Kind : std::uint8_t {
        Empty,
        TooLong,
        HiddenCharacters,
        NotLocal,  // reason
        NeedsSourcePath,
        NotPdf,
        NotRegularFile,
        TooLarge,
        Unreadable,  // detail: the system's error text
    };

    explicit FileLinkError(Kind kind) : kind_(kind) {}
    static FileLinkError not_local(NotLocalReason reason) {
        FileLinkError e(Kind::NotLocal);
        e.reason_ = reason;
        return e;
    }
    static FileLinkError unreadable(std::string detail) {
        FileLinkError e(Kind::Unreadable);
        e.detail_ = std::move(detail);
        return e;
    }

    Kind kind() const { return kind_; }
    NotLocalReason reason() const { return reason_; }
    std::string to_string() const;
    bool operator==(const FileLinkError&) const = default;

  private:
    Kind kind_;
    NotLocalReason reason_ = NotLocalReason::Invalid;
    std::string detail_;
};

}  // namespace folionix::engine

template <>
struct fmt::formatter<folionix::engine::FileLinkError> : fmt::formatter<std::string> {
    auto format(const folionix::engine::FileLinkError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.to_string(), ctx);
    }
};
