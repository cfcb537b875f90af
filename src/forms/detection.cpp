/*
 * Filters what a field detector gathers: finished subpaths are kept only if their shape qualifies,
 * and candidates only if their place is still free, so the earlier of two overlapping candidates
 * wins.
 */
#include "forms/detection.hpp"

#include <algorithm>

namespace folionix::forms {

namespace {

constexpr double kOverlapSlack = 1.0;
constexpr std::size_t kMinRegularPoints = 4;

}  // namespace

// Across, 0-10 and 9-20 do not overlap, since 9 > 9 is false; 0-10 and 8.5-20 do.
bool candidate_overlaps(const std::array<double, 4>& c, const std::array<double, 4>& r) {
    return c[2] - kOverlapSlack > r[0] && c[0] < r[2] - kOverlapSlack &&
           c[1] < r[3] - kOverlapSlack && c[3] - kOverlapSlack > r[1];
}

void finish_subpath(SubpathShape& current, std::vector<SubpathShape>& finished) {
    // Resetting comes first, so the next subpath starts empty even when this one is dropped.
    SubpathShape shape = std::exchange(current, SubpathShape{});
    const bool irregular = shape.flags[0] != 0;
    // A rule is enough by itself, even in an irregular subpath; the point count matters only
    // without one.
    if (!shape.rules.empty() || (!irregular && shape.points.size() >= kMinRegularPoints)) {
        finished.push_back(std::move(shape));
    }
}

void push_candidate(const std::vector<std::array<double, 4>>& existing, std::uint64_t kind,
                    std::uint64_t extra, const std::array<double, 4>& rect, std::string label,
                    std::vector<DetectionCandidate>& candidates) {
    const bool covered =
        std::any_of(existing.begin(), existing.end(),
                    [&](const std::array<double, 4>& r) { return candidate_overlaps(rect, r); }) ||
        std::any_of(candidates.begin(), candidates.end(),
                    [&](const DetectionCandidate& c) { return candidate_overlaps(rect, c.rect); });
    if (!covered) {
        candidates.push_back(DetectionCandidate{kind, extra, std::move(label), rect});
    }
}

}  // namespace folionix::forms
