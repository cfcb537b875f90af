/*
 * Builds print errors and turns them into text. Each factory fixes the kind first and then fills
 * just the fields that kind uses; the others keep their defaults. Both text methods share one
 * switch, so the English and the translated wording can't drift apart.
 */
#include "print/print_error.hpp"

#include "i18n/placeholders.hpp"

namespace folionix::print {

PrintError PrintError::page_out_of_range(std::uint64_t number, std::uint64_t count) {
    PrintError e(Kind::PageOutOfRange);
    e.number_ = number;
    e.count_ = count;
    return e;
}

PrintError PrintError::not_a_page(std::string token) {
    PrintError e(Kind::NotAPage);
    e.text_ = std::move(token);
    return e;
}

PrintError PrintError::layout(std::string message) {
    PrintError e(Kind::Layout);
    e.text_ = std::move(message);
    return e;
}

PrintError PrintError::spool(std::string message) {
    PrintError e(Kind::Spool);
    e.text_ = std::move(message);
    return e;
}

PrintError PrintError::pdf(cos::Error error) {
    PrintError e(Kind::Pdf);
    // The text is taken before the move below, which may leave `error` without its contents.
    e.text_ = error.to_string();
    e.cos_ = std::move(error);
    return e;
}

std::string PrintError::to_string() const {
    // An identity lookup makes `localized` yield its English keys.
    return localized([](std::string_view english) { return english; });
}

std::string PrintError::localized(const i18n::Translate& translate) const {
    switch (kind_) {
        case Kind::NoPages:
            return std::string(translate("there are no pages to print"));
        case Kind::PageOutOfRange: {
            const std::string n = std::to_string(number_);
            const std::string count = std::to_string(count_);
            // Translation comes before filling, so the lookup key stays constant whatever the
            // numbers: 12 of 10 pages gives "page 12 is out of range (1–10)".
            return i18n::fill_placeholders(translate("page {n} is out of range (1\u2013{count})"),
                                           {{"n", n}, {"count", count}});
        }
        case Kind::NotAPage:
            return i18n::fill_placeholders(translate("{page} is not a page number or label"),
                                           {{"page", text_}});
        case Kind::TooManyPages:
            return std::string(translate("the selection takes too many pages"));
        case Kind::Layout:
        case Kind::Spool:
        case Kind::Pdf:
            return text_;
    }
    return {};
}

}  // namespace folionix::print
