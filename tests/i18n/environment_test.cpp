/*
 * Checks how locale strings and environment variables become an interface language and a
 * measurement unit, and how an explicit language setting is resolved. The environment is replaced
 * by a lookup over a map, so a case depends on nothing set in the shell that runs the tests. The
 * table-driven tests build a new lookup for each case and print its variables when a check fails.
 */
#include "i18n/environment.hpp"

#include <gtest/gtest.h>

#include <map>

#include "i18n/language_choices.hpp"
#include "i18n/locale.hpp"

namespace folionix::i18n {
namespace {

using Vars = std::map<std::string, std::string, std::less<>>;

// The lambda owns the moved map, so the environment stays usable after the caller's variables are
// gone. An absent name gives nullopt, which differs from a variable set to an empty string.
Environment table(Vars vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        // The transparent comparator in Vars lets find take the string_view without building a
        // std::string.
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(LocaleCandidates, LongestFirstWithTheScriptsWeShip) {
    using List = std::vector<std::string>;
    // The encoding and modifier are cut off, the rest is lowercased and hyphenated, and pt-br is
    // put between the exact region and the bare language.
    EXPECT_EQ(locale_candidates("pt_PT.UTF-8@euro"), (List{"pt-pt", "pt-br", "pt"}));
    EXPECT_EQ(locale_candidates("pt_BR"), (List{"pt-br", "pt"}));
    EXPECT_EQ(locale_candidates("zh_TW.UTF-8"), (List{"zh-tw", "zh-hant", "zh"}));
    EXPECT_EQ(locale_candidates("zh_SG"), (List{"zh-sg", "zh-hans", "zh"}));
    EXPECT_EQ(locale_candidates("zh"), (List{"zh-hans", "zh"}));
    // A tag that already names its script is only shortened piece by piece; no script is derived
    // from the region HK.
    EXPECT_EQ(locale_candidates("zh-Hant-HK"), (List{"zh-hant-hk", "zh-hant", "zh"}));
    EXPECT_EQ(locale_candidates("de_AT"), (List{"de-at", "de"}));
    EXPECT_EQ(locale_candidates("C.UTF-8"), (List{"c"}));
    // A string without a language part gives no candidate, and so no catalogue.
    for (const std::string_view none : {"", ".UTF-8", "@euro"}) {
        EXPECT_EQ(locale_candidates(none), List{}) << none;
        EXPECT_EQ(match_locale(none), nullptr) << none;
    }
    EXPECT_EQ(match_locale("POSIX")->tag, "en");
    EXPECT_EQ(match_locale("nb_NO.UTF-8"), nullptr);
    EXPECT_EQ(find_language("PT-BR")->tag, "pt-br");
    // Tags are matched in any case but only with a hyphen; an underscore has to go through
    // match_locale.
    EXPECT_EQ(find_language("pt_br"), nullptr);
}

TEST(InterfaceLanguage, FromTheEnvironment) {
    const std::string invalid_utf8 = "fr_FR\xFF";
    struct Case {
        Vars vars;
        std::string_view tag;
    };
    // C in LC_ALL does not settle the choice, so LANG=fr_CA still gives fr, but C in LANGUAGE does
    // and gives en over LANG=it_IT. A LANGUAGE list is read from the left: nb:de_DE:fr passes over
    // nb and stops at de.
    const Case cases[] = {
        {{}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "fr_CA.UTF-8"}}, "fr"},
        {{{"LC_ALL", "POSIX"}}, "en"},
        {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "nb:de_DE:fr"}}, "de"},
        {{{"LANGUAGE", "nb_NO:nn"}, {"LANG", "it_IT.UTF-8"}}, "it"},  // nothing built in: on
        {{{"LANGUAGE", "C"}, {"LANG", "it_IT.UTF-8"}}, "en"},
        {{{"LANGUAGE", "::"}, {"LANG", " uk_UA.UTF-8 "}}, "uk"},
        {{{"LC_ALL", "\u00A0fr_FR.UTF-8\u3000"}, {"LANG", "de_DE"}}, "fr"},  // Unicode blanks
        {{{"LC_MESSAGES", "pt_PT.UTF-8"}, {"LANG", "de_DE"}}, "pt-br"},
        {{{"LANG", "zh_HK.UTF-8"}}, "zh-hant"},
        {{{"LANG", "zh_MO"}}, "zh-hant"},
        {{{"LANG", "zh_CN.GB18030"}}, "zh-hans"},
        {{{"LANG", "zh"}}, "zh-hans"},
        {{{"LC_ALL", "nb_NO"}, {"LC_MESSAGES", "nn_NO"}, {"LANG", "no"}}, "en"},
        {{{"LC_ALL", invalid_utf8}, {"LANG", "es_ES"}}, "es"},
        {{{"LC_ALL", "ar_EG.UTF-8"}, {"LANG", "es_ES"}}, "ar"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.vars) shown += k + "=" + v + " ";
        EXPECT_EQ(language_from_environment(table(c.vars)).tag, c.tag) << shown;
    }
}

TEST(InterfaceLanguage, SettingNamesABuiltInLanguageInAnyCaseOrFallsBackToAutomatic) {
    EXPECT_EQ(language_for_setting("DE").tag, "de");
    // Addresses are compared, so the fallback has to be the very same object and not just one with
    // an equal tag.
    EXPECT_EQ(&language_for_setting("auto"), &auto_language());
    EXPECT_EQ(&language_for_setting("xx"), &auto_language());
    EXPECT_EQ(&auto_language(), &auto_language());
}

TEST(MeasurementUnits, FromTheFirstVariableWithARegion) {
    using enum MeasurementUnit;
    struct Case {
        Vars vars;
        MeasurementUnit unit;
    };
    // LC_ALL goes before LC_MEASUREMENT, and that before LANG. Only the regions US, LR and MM give
    // inches here, as do an empty environment and the C locale.
    const Case cases[] = {
        {{}, Inches},
        {{{"LANG", "en_GB.UTF-8"}}, Millimetres},
        {{{"LANG", "en_US.UTF-8"}}, Inches},
        {{{"LANG", "en_lr"}}, Inches},
        {{{"LANG", "my_MM"}}, Inches},
        {{{"LC_ALL", "en"}, {"LANG", "de_DE"}}, Millimetres},  // no region: next variable
        {{{"LC_MEASUREMENT", "en_US"}, {"LANG", "de_DE"}}, Inches},
        {{{"LC_ALL", "fr_FR"}, {"LC_MEASUREMENT", "en_US"}}, Millimetres},
        {{{"LANG", "sr_Latn_RS@latin"}}, Millimetres},  // a script piece is passed over
        {{{"LANG", "zh-Hant-US"}}, Inches},
        {{{"LANG", "C.UTF-8"}}, Inches},
        {{{"LANG", "us_DE.UTF-8"}}, Millimetres},  // the language is never the region
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.vars) shown += k + "=" + v + " ";
        EXPECT_EQ(unit_from_environment(table(c.vars)), c.unit) << shown;
    }
}

TEST(LanguageChoices, ListsAutoThenEveryBuiltInTag) {
    // The text fixes the order of the tags too, so adding or moving a built-in language changes
    // this expectation.
    EXPECT_EQ(language_choices_error(),
              "language must be one of auto, en, ja, zh-hans, zh-hant, cs, pt-br, de, es, fr, ru, "
              "kk, bg, te, hu, uk, it, ar, pl, sl, el, tr, lt, vi");
}

}  // namespace
}  // namespace folionix::i18n
