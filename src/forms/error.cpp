#include "forms/error.hpp"

#include "forms/quoted.hpp"

namespace folionix::forms {

std::string FormError::to_string() const {
    switch (kind_) {
        case Kind::NoFields:
            return "the document has no form fields";
        case Kind::NoSuchField:
            return fmt::format("there is no field named {}", quoted(text_));
        case Kind::ReadOnly:
            return fmt::format("{} is read-only", quoted(text_));
        case Kind::Message:
            return text_;
        case Kind::Cos:
            return cos_.to_string();
    }
    return text_;
}

}  // namespace folionix::forms
