/*
 * Splits SOM expressions into name and index steps and spells such steps out again. Splitting is
 * lenient and reports no errors, while the spelling writes an index for each step, so "a.b[2]"
 * comes back as "a[0]" and "b[2]".
 */
#include "xfa/som.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/template_values.hpp"

namespace folionix::xfa {

std::vector<SomSegment> split_som(std::string_view expression) {
    constexpr std::uint64_t kMaxIndex = 100'000;
    std::vector<SomSegment> out;
    while (true) {
        const std::size_t dot = expression.find('.');
        const std::string_view segment = base::trim_white_space(expression.substr(0, dot));
        if (!segment.empty() && segment[0] != '#' && segment[0] != '$') {
            const std::size_t bracket = segment.find('[');
            SomSegment step{std::string(segment.substr(0, bracket)), 0};
            if (bracket != std::string_view::npos) {
                std::string_view index = segment.substr(bracket + 1);
                while (index.ends_with(']')) index.remove_suffix(1);
                if (const auto n = parse_unsigned(index))
                    step.index = static_cast<std::uint32_t>(std::min(*n, kMaxIndex));
            }
            out.push_back(std::move(step));
        }
        // Tested only after the segment is handled, because the last one has no dot behind it.
        if (dot == std::string_view::npos) break;
        expression.remove_prefix(dot + 1);
    }
    return out;
}

std::vector<std::string> path_segment_texts(const std::vector<SomSegment>& path) {
    std::vector<std::string> texts;
    texts.reserve(path.size());
    for (const SomSegment& step : path)
        texts.push_back(fmt::format("{}[{}]", step.name, step.index));
    return texts;
}

}  // namespace folionix::xfa
