#pragma once

#include <cstdint>
#include <string>

namespace folionix::js::formcalc {

// English words with capital initials for a number from 0 to below 10^12 (empty otherwise),
// whole part only, or as "… Dollars And nn Cents".
std::string word_num(double x, bool dollars);
std::string words_below_thousand(unsigned n);

}  // namespace folionix::js::formcalc
