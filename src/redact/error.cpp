/*
 * Turns a redaction error into the English sentence shown for it. The kind selects the branch, and
 * the branch reads the one payload that the kind was built with: the number, the finished text or
 * the wrapped error. Wrapped errors are asked for their own text, so their wording stays with
 * their modules.
 */
#include "redact/error.hpp"

namespace folionix::redact {

std::string RedactError::to_string() const {
    switch (kind_) {
        case Kind::NoMarks:
            return "there are no redaction marks to apply";
        case Kind::UnreadableContent:
            // Printed as stored: the caller has already added 1, so page index 4 arrives as 5 and
            // reads "page 5".
            return fmt::format("page {} has content that can't be read, so it can't be redacted safely",
                               number_);
        case Kind::NotVerified:
            return fmt::format(
                "redaction could not be verified: {} item(s) were still found under the marks, so "
                "nothing was changed",
                number_);
        case Kind::OverlayText:
            return text_;
        case Kind::VerticalText:
            return fmt::format(
                "page {} has vertical-writing text while a redaction mark is pending, and Folionix "
                "cannot tell whether that text lies under the mark yet, so nothing was changed",
                number_);
        case Kind::AppearanceBudget:
            return "redaction appearance has invalid geometry or exceeds the 8 MiB budget; reduce "
                   "the marked area, turn off repeated text or apply fewer pages at once (nothing "
                   "was redacted)";
        case Kind::TagsNotCleanable:
            return "the document's tags can't be cleaned completely (an element written in place, "
                   "or a structure tree too large or too deep to follow); the operation was refused";
        case Kind::Edit:
            // `std::get` throws if the variant holds another type; the converting constructors set
            // kind and wrapped error together, which keeps the two matched.
            return std::get<edit::EditError>(wrapped_).to_string();
        case Kind::Form:
            return std::get<forms::FormError>(wrapped_).to_string();
        case Kind::Cos:
            return std::get<cos::Error>(wrapped_).to_string();
        case Kind::NoMarksToRemove:
            return "there are no redaction marks to remove";
        case Kind::NothingHidden:
            return "nothing of the chosen kinds of hidden information was found";
    }
    return text_;
}

}  // namespace folionix::redact
