#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace folionix::spelling {

// Why a dictionary was not loaded.
class Error {
public:
    enum class Kind {
        Missing,     // one of its two files is not there
        Unreadable,  // hunspell read no words from it
        NotUtf8,     // its words are in another encoding than UTF-8
    };

    Error(Kind kind, std::string file) : kind_(kind), file_(std::move(file)) {}

    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    std::string to_string() const {
        switch (kind_) {
        case Kind::Missing: return fmt::format("the dictionary file {} is missing", file_);
        case Kind::Unreadable: return fmt::format("the dictionary {} holds no words", file_);
        case Kind::NotUtf8: return fmt::format("the dictionary {} is not in UTF-8", file_);
        }
        return file_;
    }
    bool operator==(const Error&) const = default;

private:
    Kind kind_;
    std::string file_;
};

}  // namespace folionix::spelling

template <>
struct fmt::formatter<folionix::spelling::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::spelling::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
