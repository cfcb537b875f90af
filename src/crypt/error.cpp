#include "crypt/error.hpp"

namespace folionix::crypt {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::Unsupported:
            return fmt::format("unsupported security handler: {}", text_);
        case Kind::Malformed:
            return fmt::format("malformed encryption dictionary: {}", text_);
    }
    return "unknown error";
}

}  // namespace folionix::crypt
