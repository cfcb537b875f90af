/*
 * Derives the interface language and the measurement unit from environment variables. Both
 * searches take the variables in order of precedence and move on to the next when one is unset,
 * invalid or yields no answer, ending in a fixed default. They read through a passed-in function,
 * and only auto_language and default_unit bind them to the real process and keep the first result.
 */
#include "i18n/environment.hpp"


#include <cstdlib>
#include <mutex>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "i18n/locale.hpp"

namespace folionix::i18n {

namespace {

// Unicode white space, not only ASCII: a value pasted into a shell profile can carry a no-break
// or ideographic space that would otherwise become part of the language tag.
std::string_view trim(std::string_view text) { return base::trim_white_space(text); }

// A variable's value when it is set and valid UTF-8.
std::optional<std::string> usable(const Environment& env, std::string_view name) {
    auto value = env(name);
    if (!value || !base::is_valid_utf8(*value)) return std::nullopt;
    return value;
}

const Language* from_preference_list(std::string_view list) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        // On the last piece `colon` is npos, and substr then takes the rest of the list.
        const std::string_view piece = trim(list.substr(0, colon));
        // Empty pieces, as in "fr::de", are skipped and do not end the search.
        if (!piece.empty()) {
            if (const Language* language = match_locale(piece)) return language;
        }
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return nullptr;
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Takes the last two-letter piece in upper case: "de_ch.UTF-8" is cut to "de_ch", splits into "de"
// and "ch", and gives "CH". In "zh-Hant-TW" the four-letter "Hant" is passed over and "TW" is
// found.
std::optional<std::string> region_of(std::string_view value) {
    value = value.substr(0, value.find_first_of("@."));
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto sep = value.find_first_of("_-", start);
        pieces.push_back(value.substr(start, sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    std::optional<std::string> region;
    // The first piece is the language, never the region.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto p = pieces[i];
        if (p.size() == 2 && ascii_letter(p[0]) && ascii_letter(p[1])) {
            std::string upper(p);
            for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            region = std::move(upper);
        }
    }
    return region;
}

}  // namespace

Environment process_environment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise, hence the
        // temporary copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

const Language& language_from_environment(const Environment& env) {
    if (auto list = usable(env, "LANGUAGE")) {
        if (const Language* language = from_preference_list(*list)) return *language;
    }
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = usable(env, name);
        if (!value) continue;
        const std::string_view locale = trim(*value);
        // Skipped, not read as English, so LC_ALL=C still lets a language named in LANG through.
        if (is_c_locale(locale)) continue;
        if (const Language* language = match_locale(locale)) return *language;
    }
    return english();
}

const Language& auto_language() {
    // A local static is initialised once even when several threads arrive together.
    static const Language& language = language_from_environment(process_environment());
    return language;
}

const Language& language_for_setting(std::string_view setting) {
    if (const Language* language = find_language(setting)) return *language;
    return auto_language();
}

MeasurementUnit unit_from_environment(const Environment& env) {
    for (std::string_view name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        auto value = usable(env, name);
        if (!value) continue;
        auto region = region_of(*value);
        // A value without a region does not settle the unit: with LC_ALL=C and LANG=de_DE.UTF-8
        // the search reaches "DE" and gives millimetres.
        if (!region) continue;
        return *region == "US" || *region == "LR" || *region == "MM" ? MeasurementUnit::Inches
                                                                     : MeasurementUnit::Millimetres;
    }
    return MeasurementUnit::Inches;
}

MeasurementUnit default_unit() {
    static const MeasurementUnit unit = unit_from_environment(process_environment());
    return unit;
}

}  // namespace folionix::i18n
