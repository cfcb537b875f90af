#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/catalog.hpp"
#include "i18n/language.hpp"

namespace folionix::i18n {

// One line that passed every check, unescaped.
struct CatalogEntry {
    std::string context;
    std::string source;
    std::string translation;
};

// The outcome of checking a catalogue text: the accepted entries and the rejection texts
// ("line {}: {}"), both in line order.
struct CheckedCatalog {
    std::vector<CatalogEntry> entries;
    std::vector<std::string> rejections;
};

// Checks every line of a catalogue text for a language with `plural_forms` plural forms.
CheckedCatalog check_catalog(std::string_view text, std::size_t plural_forms);

// Parses the language's text, logs each rejected line as a warning and returns the catalogue,
// prepared for display when the language is written right to left. Never fails: a rejected line
// only loses its entry, which then shows in English.
Catalog load_catalogs(const Language& language);

}  // namespace folionix::i18n
