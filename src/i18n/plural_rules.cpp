#include "i18n/plural_rules.hpp"

#include <algorithm>

namespace folionix::i18n {

std::size_t plural_one_other(std::uint64_t n) {
    return n == 1 ? 0 : 1;
}

std::size_t plural_none(std::uint64_t) {
    return 0;
}

std::size_t plural_pt(std::uint64_t n) {
    return n <= 1 ? 0 : 1;
}

std::size_t plural_fr(std::uint64_t n) {
    return plural_pt(n);
}

std::size_t plural_cs(std::uint64_t n) {
    if (n == 1) {
        return 0;
    }
    return n >= 2 && n <= 4 ? 1 : 2;
}

std::size_t plural_russian(std::uint64_t n) {
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    if (m100 >= 11 && m100 <= 14) {
        return 2;
    }
    if (m10 == 1) {
        return 0;
    }
    return m10 >= 2 && m10 <= 4 ? 1 : 2;
}

std::size_t plural_pl(std::uint64_t n) {
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    if (n == 1) {
        return 0;
    }
    if (m100 >= 12 && m100 <= 14) {
        return 2;
    }
    return m10 >= 2 && m10 <= 4 ? 1 : 2;
}

std::size_t plural_sl(std::uint64_t n) {
    switch (n % 100) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        default:
            return 3;
    }
}

std::size_t plural_lt(std::uint64_t n) {
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    if (m10 == 0) {
        return 2;
    }
    if (m10 == 1) {
        return m100 == 11 ? 2 : 0;
    }
    return m100 >= 12 && m100 <= 19 ? 2 : 1;
}

std::size_t plural_ar(std::uint64_t n) {
    if (n < 3) {
        return static_cast<std::size_t>(n);
    }
    const std::uint64_t m100 = n % 100;
    if (m100 >= 3 && m100 <= 10) {
        return 3;
    }
    if (m100 >= 11) {
        return 4;
    }
    return 5;
}

std::size_t plural_form_count(PluralRule rule) {
    std::size_t largest = 0;
    for (std::uint64_t n = 0; n <= 1000; ++n) {
        largest = std::max(largest, rule(n));
    }
    return largest + 1;
}

}  // namespace folionix::i18n
