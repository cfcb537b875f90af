/*
 * Each factory fills only the fields its kind uses, and to_string picks the same ones by kind. The
 * others keep their defaults, so the defaulted comparison is not disturbed by them.
 */
#include "filters/error.hpp"

namespace folionix::filters {

Error Error::corrupt(std::string_view filter, std::string message) {
    Error e(Kind::Corrupt);
    // Only a view is stored, so the name must outlive the error and its copies.
    e.filter_ = filter;
    e.text_ = std::move(message);
    return e;
}

Error Error::limit_exceeded(std::uint64_t limit) {
    Error e(Kind::LimitExceeded);
    e.limit_ = limit;
    return e;
}

Error Error::unsupported(std::string name) {
    Error e(Kind::Unsupported);
    e.text_ = std::move(name);
    return e;
}

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::Corrupt:
            return fmt::format("{}: corrupt data: {}", filter_, text_);
        case Kind::LimitExceeded:
            return fmt::format("decoded output exceeds the limit of {} bytes", limit_);
        case Kind::Unsupported:
            return fmt::format("unsupported filter: {}", text_);
    }
    return "unknown filter error";
}

}  // namespace folionix::filters
