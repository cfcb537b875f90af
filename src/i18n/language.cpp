#include "i18n/language.hpp"

#include "i18n/catalog_loader.hpp"

namespace folionix::i18n {

const Catalog& Language::catalog() const {
    std::call_once(built_, [this] { catalog_.emplace(load_catalogs(*this)); });
    return *catalog_;
}

// The catalogue texts are not shipped yet, so every language reads as English until they are.
const std::array<Language, language_count> LANGUAGES{{
    {"en", "English", "", plural_one_other, false},
    {"ja", "日本語", "", plural_none, false},
    {"zh-hans", "简体中文", "", plural_none, false},
    {"zh-hant", "繁體中文", "", plural_none, false},
    {"cs", "Čeština", "", plural_cs, false},
    {"pt-br", "Português (Brasil)", "", plural_pt, false},
    {"de", "Deutsch", "", plural_one_other, false},
    {"es", "Español", "", plural_one_other, false},
    {"fr", "Français", "", plural_fr, false},
    {"ru", "Русский", "", plural_russian, false},
    {"kk", "Қазақша", "", plural_one_other, false},
    {"bg", "Български", "", plural_one_other, false},
    {"te", "తెలుగు", "", plural_one_other, false},
    {"hu", "Magyar", "", plural_one_other, false},
    {"uk", "Українська", "", plural_russian, false},
    {"it", "Italiano", "", plural_one_other, false},
    {"ar", "العربية", "", plural_ar, true},
    {"pl", "Polski", "", plural_pl, false},
    {"sl", "Slovenščina", "", plural_sl, false},
    {"el", "Ελληνικά", "", plural_one_other, false},
    {"tr", "Türkçe", "", plural_none, false},
    {"lt", "Lietuvių", "", plural_lt, false},
    {"vi", "Tiếng Việt", "", plural_none, false},
}};

namespace {

// Per thread, so reading and setting it need no lock; empty until the thread picks a language.
thread_local const Language* CURRENT_LANGUAGE = nullptr;

}  // namespace

const Language& current_language() {
    return CURRENT_LANGUAGE != nullptr ? *CURRENT_LANGUAGE : english();
}

void set_current_language(const Language& language) { CURRENT_LANGUAGE = &language; }

}  // namespace folionix::i18n
