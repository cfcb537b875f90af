#include "annot/annot_error.hpp"

namespace folionix::annot {
namespace {

// Users count pages and comments from 1; the largest value stays as it is rather than wrapping.
std::uint64_t counted_from_one(std::uint64_t index) {
    return index == UINT64_MAX ? index : index + 1;
}

}  // namespace

std::string AnnotError::to_string() const {
    switch (kind_) {
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::PageMissing:
            return fmt::format("page {} does not exist", counted_from_one(page_));
        case Kind::NoComment:
            return fmt::format("there is no comment {} on page {}", counted_from_one(position_),
                               counted_from_one(page_));
        case Kind::NotRestylable:
            if (text_.empty()) {
                return "comments of this kind can't be restyled yet (their appearance can't be "
                       "regenerated)";
            }
            return fmt::format(
                "{} comments can't be restyled yet (their appearance can't be regenerated)", text_);
        case Kind::Message:
        case Kind::UndrawableText:
            return text_;
        case Kind::Cos:
            return cos_.to_string();
    }
    return text_;
}

}  // namespace folionix::annot
