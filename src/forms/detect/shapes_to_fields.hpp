#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/detect/page_shapes.hpp"
#include "forms/detection.hpp"

namespace folionix::forms {

// A word of the page that may label a field: its text and box (x0 y0 x1 y1, y up).
struct PageWord {
    std::string text;
    std::array<double, 4> box{};
};

// The kinds a detected field takes, as DetectionCandidate::kind; a comb carries its cell count
// in DetectionCandidate::extra.
enum DetectedKind : std::uint64_t { kDetectedText = 0, kDetectedCheckBox = 1, kDetectedComb = 2 };

// One proposed field; once named, `label` holds its unique name.
using DetectedField = DetectionCandidate;

// Appends a proposal to those accepted so far unless its rectangle overlaps a widget already on
// the page or an accepted proposal (by more than one unit both ways); a dropped proposal is gone.
void add_detected_field(const std::vector<std::array<double, 4>>& widgets,
                        std::vector<DetectedField>& accepted, DetectedKind kind,
                        std::uint64_t cells, const std::array<double, 4>& rect, std::string name);

// The fields to propose for one page's shapes and words, in reading order, each named from the
// words that label it and made unique among `names_in_use`, which grows by every name given.
// Proposals that overlap a widget or an earlier proposal are dropped. All inputs share one space.
std::vector<DetectedField> shapes_to_fields(std::span<const PageWord> words,
                                            const PageShapes& shapes,
                                            const std::vector<std::array<double, 4>>& widgets,
                                            std::vector<std::string>& names_in_use);

// The name the words beside (a check box: right of) or before and above (a text field) the
// rectangle give it; empty when none do. `words` are the label words (no underscore runs).
std::string field_label(std::span<const PageWord> words, const std::array<double, 4>& rect,
                        bool check_box);

// A label made into a field name: letters, digits, "-" and "/" kept, the rest spaces, runs of
// white space one space, at most 40 characters, trimmed.
std::string label_to_field_name(std::string_view label);

}  // namespace folionix::forms
