#include "i18n/language.hpp"

#include "i18n/catalog_loader.hpp"
#include "i18n/catalogue_texts.hpp"

namespace folionix::i18n {

const Catalog& Language::catalog() const {
    std::call_once(built_, [this] { catalog_.emplace(load_catalogs(*this)); });
    return *catalog_;
}

namespace texts = catalogue_texts;

// English is the language of the code and has no catalogue.
const std::array<Language, language_count> LANGUAGES{{
    {"en", "English", "", plural_one_other, false},
    {"ja", "日本語", texts::ja, plural_none, false},
    {"zh-hans", "简体中文", texts::zh_hans, plural_none, false},
    {"zh-hant", "繁體中文", texts::zh_hant, plural_none, false},
    {"cs", "Čeština", texts::cs, plural_cs, false},
    {"pt-br", "Português (Brasil)", texts::pt_br, plural_pt, false},
    {"de", "Deutsch", texts::de, plural_one_other, false},
    {"es", "Español", texts::es, plural_one_other, false},
    {"fr", "Français", texts::fr, plural_fr, false},
    {"ru", "Русский", texts::ru, plural_russian, false},
    {"kk", "Қазақша", texts::kk, plural_one_other, false},
    {"bg", "Български", texts::bg, plural_one_other, false},
    {"te", "తెలుగు", texts::te, plural_one_other, false},
    {"hu", "Magyar", texts::hu, plural_one_other, false},
    {"uk", "Українська", texts::uk, plural_russian, false},
    {"it", "Italiano", texts::it, plural_one_other, false},
    {"ar", "العربية", texts::ar, plural_ar, true},
    {"pl", "Polski", texts::pl, plural_pl, false},
    {"sl", "Slovenščina", texts::sl, plural_sl, false},
    {"el", "Ελληνικά", texts::el, plural_one_other, false},
    {"tr", "Türkçe", texts::tr, plural_none, false},
    {"lt", "Lietuvių", texts::lt, plural_lt, false},
    {"vi", "Tiếng Việt", texts::vi, plural_none, false},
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
