#pragma once

#include "a11y/checker/rules.hpp"

namespace folionix::a11y::checker::testing {

// Every page and every rule but the colour contrast, which renders pages and so is left to the
// tests that mean to measure it.
inline Options every_rule_but_contrast() {
    Options options;
    for (RuleId rule = 0; rule < kRuleCount; ++rule) {
        if (rule != 7) options.rules.insert(rule);
    }
    return options;
}

}  // namespace folionix::a11y::checker::testing
