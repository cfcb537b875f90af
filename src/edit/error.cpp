/*
 * Turns an edit error into text for the user by switching on its kind and reading the member that
 * belongs to that kind.
 */
#include "edit/error.hpp"

namespace folionix::edit {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::Cos:
            return cos_.to_string();
        case Kind::PageMissing:
            // Users count pages from 1.
            return fmt::format("page {} does not exist", index_ + 1);
        case Kind::Message:
            return message_;
        case Kind::VerticalTextInGroup:
            return "vertical text cannot be moved in a group";
        case Kind::ClipTextInGroup:
            return "text used as a clipping path cannot be moved in a group";
    }
    // Reached only if kind_ holds none of the enumerators above.
    return message_;
}

}  // namespace folionix::edit
