/*
 * Gives each outline error its message: a fixed sentence for the outline's own kinds, the wrapped
 * error's text for Organize and Cos.
 */
#include "organize/outline_error.hpp"

#include <fmt/ranges.h>

namespace folionix::organize::outline {

std::string OutlineError::to_string() const {
    switch (kind_) {
        case Kind::NoBookmark:
            // A path holding 0 and 2 reads as [0, 2], an empty one as [].
            return fmt::format("there is no bookmark at [{}]", fmt::join(path_, ", "));
        case Kind::MoveIntoItself:
            return "a bookmark cannot be moved inside itself";
        case Kind::EmptyTitle:
            return "the title must not be empty";
        case Kind::NoHeadings:
            return "this document has no tagged headings to make bookmarks from";
        case Kind::Organize:
        case Kind::Cos:
            return organize_.to_string();
    }
    return organize_.to_string();
}

}  // namespace folionix::organize::outline
