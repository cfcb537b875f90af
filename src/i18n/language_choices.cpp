#include "i18n/language_choices.hpp"

#include "i18n/language.hpp"

namespace folionix::i18n {

std::string language_choices_error() {
    std::string list = "auto";
    for (const Language& language : LANGUAGES) {
        list += ", ";
        list += language.tag;
    }
    return "language must be one of " + list;
}

}  // namespace folionix::i18n
