#pragma once

#include <cstddef>
#include <cstdint>

namespace folionix::i18n {

// Maps a count to the index of the plural form a language uses for it.
using PluralRule = std::size_t (*)(std::uint64_t n);

std::size_t plural_one_other(std::uint64_t n);
std::size_t plural_none(std::uint64_t n);
std::size_t plural_pt(std::uint64_t n);
std::size_t plural_fr(std::uint64_t n);
std::size_t plural_cs(std::uint64_t n);
std::size_t plural_russian(std::uint64_t n);
std::size_t plural_pl(std::uint64_t n);
std::size_t plural_sl(std::uint64_t n);
std::size_t plural_lt(std::uint64_t n);
std::size_t plural_ar(std::uint64_t n);

// One more than the largest index the rule gives for the counts 0 to 1000: how many forms a
// catalogue must list for the language.
std::size_t plural_form_count(PluralRule rule);

}  // namespace folionix::i18n
