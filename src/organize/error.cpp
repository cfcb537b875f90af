#include "organize/error.hpp"

namespace folionix::organize {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::Cos:
            return cos_.to_string();
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::PageOutOfRange:
            // Shown counted from 1; the largest position stays as it is rather than wrapping.
            return fmt::format("page {} does not exist",
                               position_ == UINT64_MAX ? position_ : position_ + 1);
        case Kind::LastPage:
            return "a document must keep at least one page";
        case Kind::Refused:
        case Kind::Invalid:
            return message_;
    }
    return message_;
}

}  // namespace folionix::organize
