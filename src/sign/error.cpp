/*
 * Wraps failures of the PDF layer and turns errors into display text, with a prefix for malformed
 * and unsupported input.
 */
#include "sign/error.hpp"

namespace folionix::sign {

Error Error::pdf(cos::Error error) {
    Error result(Kind::Pdf, {});
    result.pdf_ = std::move(error);
    return result;
}

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::Malformed:
            return fmt::format("malformed data: {}", text_);
        case Kind::Unsupported:
            return fmt::format("not supported: {}", text_);
        case Kind::PasswordIncorrect:
            return "the password is incorrect";
        case Kind::Crypto:
        case Kind::Document:
            return text_;
        case Kind::Pdf:
            return pdf_ ? pdf_->to_string() : std::string();
    }
    // Reached only if the kind holds none of the listed values, as each case above returns.
    return text_;
}

}  // namespace folionix::sign
