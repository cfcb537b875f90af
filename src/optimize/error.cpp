/*
 * Gives the text for each error kind, which the fmt formatter of the class prints too.
 */
#include "optimize/error.hpp"

namespace folionix::optimize {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::Cos:
            return cos_.to_string();
        case Kind::Cancelled:
            return "the optimization was cancelled";
    }
    // Reached only if kind_ holds a value outside the enum.
    return {};
}

}  // namespace folionix::optimize
