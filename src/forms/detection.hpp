#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace folionix::forms {

// The subpath a field detector is collecting: its points, its horizontal rules (x0 y x1 y) and
// the scanner's flags; flags[0] marks it irregular (curved, closed early, too long).
struct SubpathShape {
    std::vector<std::pair<double, double>> points;
    std::vector<std::array<double, 4>> rules;
    std::array<std::uint8_t, 8> flags{};
};

// One candidate field: the detector's kind code, a kind-dependent value, its label and its
// rectangle (x0 y0 x1 y1, smaller coordinates first).
struct DetectionCandidate {
    std::uint64_t kind = 0;
    std::uint64_t extra = 0;
    std::string label;
    std::array<double, 4> rect{};
};

// Ends the current subpath (leaving a fresh one) and keeps it when it can be a field's shape:
// it has a rule, or it is regular with more than three points.
void finish_subpath(SubpathShape& current, std::vector<SubpathShape>& finished);

// Whether rectangle a overlaps b by more than one unit both across and down; shapes that merely
// touch, or share a strip that wide, are neighbours, not one field.
bool candidate_overlaps(const std::array<double, 4>& a, const std::array<double, 4>& b);

// Appends the candidate unless it overlaps an existing rectangle or an earlier candidate by
// more than one unit both across and down.
void push_candidate(const std::vector<std::array<double, 4>>& existing, std::uint64_t kind,
                    std::uint64_t extra, const std::array<double, 4>& rect, std::string label,
                    std::vector<DetectionCandidate>& candidates);

}  // namespace folionix::forms
