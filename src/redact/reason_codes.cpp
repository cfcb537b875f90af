/*
 * Holds two fixed tables of legal codes and turns a choice from one of them into a line of text.
 * code_sets pairs each table with its key and label; reason_codes_text checks a choice against
 * such a set before joining it.
 */
#include "redact/reason_codes.hpp"

#include <algorithm>

namespace folionix::redact {

namespace {

constexpr std::array<std::string_view, 16> kFoia{
    "(b)(1)(A)", "(b)(1)(B)", "(b)(2)",    "(b)(3)(A)", "(b)(3)(B)", "(b)(4)",
    "(b)(5)",    "(b)(6)",    "(b)(7)(A)", "(b)(7)(B)", "(b)(7)(C)", "(b)(7)(D)",
    "(b)(7)(E)", "(b)(7)(F)", "(b)(8)",    "(b)(9)"};
constexpr std::array<std::string_view, 10> kPrivacyAct{
    "(d)(5)", "(j)(1)", "(j)(2)", "(k)(1)", "(k)(2)", "(k)(3)", "(k)(4)", "(k)(5)", "(k)(6)", "(k)(7)"};

}  // namespace

const std::array<CodeSet, 2>& code_sets() {
    // The spans view the constant tables above, which live as long as the program, so copies of a
    // CodeSet stay valid.
    static const std::array<CodeSet, 2> sets{CodeSet{"foia", "U.S. FOIA", kFoia},
                                             CodeSet{"privacy-act", "U.S. Privacy Act", kPrivacyAct}};
    return sets;
}

std::optional<std::string> reason_codes_text(const CodeSet& set,
                                             std::span<const std::string_view> chosen) {
    // Tested before the set, so choosing nothing succeeds even with an empty set.
    if (chosen.empty())
        return std::string();
    const auto in = [](std::span<const std::string_view> list, std::string_view code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    };
    if (set.codes.empty())
        return std::nullopt;
    for (std::string_view code : chosen) {
        if (!in(set.codes, code))
            return std::nullopt;
    }
    std::string text;
    // Walking the set instead of the choice fixes the order and drops repeats: (b)(6), (b)(4),
    // (b)(6) gives "(b)(4), (b)(6)".
    for (std::string_view code : set.codes) {
        if (!in(chosen, code))
            continue;
        if (!text.empty())
            text += ", ";
        text += code;
    }
    return text;
}

}  // namespace folionix::redact
