#include "edit/text/word_gap_rules.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "edit/text/stretched_spaces.hpp"

namespace folionix::edit {
namespace {

// How much wider than the narrowest gap one must be, in em, to be kept as set: more than the
// producer's rounding, less than TeX's extra space after a sentence (a ninth of an em).
constexpr double kWideGapMargin = 0.05;

bool starts_character(std::string_view text, std::size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

double space_squeeze(double space, const ProducerGaps& producer) {
    const double squeeze = std::max(producer.narrowest ? space - *producer.narrowest : 0,
                                    (1 - kMinSpaceShare) * space);
    return producer.tightest
               ? std::max(0.0, std::min(squeeze, space - kLeastOfTightest * *producer.tightest))
               : squeeze;
}

std::vector<std::pair<std::size_t, double>> placed_word_gaps(const TextRun& run) {
    std::vector<std::size_t> starts;  // byte offset of each character
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (starts_character(run.text, i))
            starts.push_back(i);
    }
    std::vector<std::pair<std::size_t, double>> out;
    if (run.char_origins.size() < starts.size())
        return out;
    for (std::size_t n = 1; n + 1 < starts.size(); ++n) {
        if (run.text[starts[n]] != ' ' || run.text[starts[n - 1]] == ' ' ||
            run.text[starts[n + 1]] == ' ')
            continue;
        const double gap = run.char_origins[n + 1][0] - run.char_origins[n][0];
        if (std::isfinite(gap) && gap > 0)
            out.emplace_back(starts[n], gap);
    }
    return out;
}

std::map<std::size_t, double> wide_gaps(const std::vector<std::pair<std::size_t, double>>& gaps,
                                        std::optional<double> lone_base, double em) {
    std::map<std::size_t, double> out;
    std::optional<double> base = gaps.size() == 1 ? lone_base : std::nullopt;
    for (std::size_t n = 0; gaps.size() >= 2 && n < gaps.size(); ++n)
        base = std::min(base.value_or(gaps[n].second), gaps[n].second);
    if (!base)
        return out;
    for (const auto& [at, gap] : gaps) {
        const double wider = gap - *base;
        if (wider > kWideGapMargin * em && wider < 2 * em)
            out[at] = wider;
    }
    return out;
}

}  // namespace folionix::edit
