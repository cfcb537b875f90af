#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string_view>

#include "i18n/catalog.hpp"
#include "i18n/plural_rules.hpp"

namespace folionix::i18n {

// One interface language: a static record whose catalogue is parsed from its built-in text the
// first time any thread asks for it, and then kept, read-only, for the life of the process.
class Language {
  public:
    constexpr Language(std::string_view tag, std::string_view name, std::string_view text,
                       PluralRule plural_rule, bool right_to_left)
        : tag(tag),
          name(name),
          text(text),
          plural_rule(plural_rule),
          right_to_left(right_to_left) {}
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    std::string_view tag;   // lower case, such as "pt-br"
    std::string_view name;  // the language's own name
    std::string_view text;  // the catalogue text; empty for English
    PluralRule plural_rule;
    bool right_to_left;

    // Builds the catalogue on first use; concurrent first users wait for the one build.
    const Catalog& catalog() const;

  private:
    mutable std::once_flag built_;
    mutable std::optional<Catalog> catalog_;
};

inline constexpr std::size_t language_count = 23;

// The built-in languages, English first.
extern const std::array<Language, language_count> LANGUAGES;

inline const Language& english() {
    return LANGUAGES[0];
}

// The language this thread composes its texts in. Every thread starts with English; the
// interface thread and the workers that write user-visible texts set their own.
const Language& current_language();
void set_current_language(const Language& language);

}  // namespace folionix::i18n
