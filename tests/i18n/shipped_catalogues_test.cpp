/*
 * Loads the catalogues of the built-in languages and fails on each line the loader rejects, then
 * counts how many of the interface's English texts each language covers. The wanted texts come
 * from a file read at run time, while the catalogues come from the program itself. Coverage is
 * only printed and recorded, so a missing translation does not fail the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "i18n/catalog_loader.hpp"
#include "i18n/language.hpp"
#include "i18n/plural_rules.hpp"
#include "i18n/unescape.hpp"

namespace folionix::i18n {
namespace {

using Key = std::pair<std::string, std::string>;  // context, English source

// The English texts of the interface as scripts/extract_texts.py lists them.
std::set<Key> english_texts() {
    // The path is relative to the working directory. If the file can't be opened, the loop never
    // runs and the empty set is caught by the assertion in the test.
    std::ifstream in("src/i18n/catalogues/english.tsv");
    std::set<Key> keys;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (line.empty() || line.starts_with('#') || tab == std::string::npos)
            continue;
        // The line is split before unescaping, so an escaped tab inside a field is not taken for
        // the separator. An invalid escape makes value() throw, which fails the test.
        keys.emplace(unescape(line.substr(0, tab)).value(), unescape(line.substr(tab + 1)).value());
    }
    return keys;
}

bool translates(const Catalog& catalog, const Key& key) {
    const auto& [context, source] = key;
    if (context == "@plural")
        return catalog.plurals.contains(source);
    if (context.empty())
        return catalog.plain.contains(source);
    return catalog.lookup_ctx(context, source).has_value();
}

// Every shipped line passes the loader's checks, so nothing a translator wrote silently shows
// in English; the coverage of the interface's texts is reported per language.
TEST(ShippedCatalogues, EveryLanguageLoadsWithoutRejectionsAndReportsItsCoverage) {
    const auto wanted = english_texts();
    ASSERT_FALSE(wanted.empty()) << "run the tests from the repository root";
    std::ostringstream report;
    for (const Language& language : LANGUAGES) {
        // English is the source language, so it is skipped, by address.
        if (&language == &english())
            continue;
        EXPECT_FALSE(language.text.empty()) << language.tag << ": no catalogue built in";
        const auto checked = check_catalog(language.text, plural_form_count(language.plural_rule));
        for (const auto& rejection : checked.rejections) {
            ADD_FAILURE() << language.tag << ".tsv " << rejection;
        }
        std::size_t covered = 0;
        for (const auto& key : wanted)
            covered += translates(language.catalog(), key) ? 1 : 0;
        // The division rounds down, so 199 of 200 shows as 99% and 100% means full coverage.
        report << language.tag << " " << covered << "/" << wanted.size() << " ("
               << covered * 100 / wanted.size() << "%); ";
        ::testing::Test::RecordProperty("coverage_" + std::string(language.tag),
                                        std::to_string(covered));
    }
    std::cout << "catalogue coverage: " << report.str() << "\n";
}

}  // namespace
}  // namespace folionix::i18n
