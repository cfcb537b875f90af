#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

inline constexpr std::array<std::string_view, 12> TRANSITION_STYLES = {
    "Split", "Blinds", "Box",  "Wipe",  "Dissolve", "Glitter",
    "R",     "Fly",    "Push", "Cover", "Uncover",  "Fade"};
inline constexpr std::array<std::uint16_t, 5> TRANSITION_DIRECTIONS = {0, 90, 180, 270, 315};

// How a presentation viewer moves to a page (no style: no transition) and how long it shows it.
struct TransitionSettings {
    std::optional<std::string> style;
    float duration = 1;
    std::optional<std::uint16_t> direction;
    bool horizontal = false;
    bool inward = false;
    float fly_scale = 1;
    bool fly_opaque = false;
    std::optional<float> display_time;
};

// The /Trans dictionary for settings with a style (the style is taken as valid).
cos::Dictionary transition_dictionary(const TransitionSettings& settings);

// Sets or removes /Trans and /Dur on the listed pages after checking every setting and index.
// `known`: the document's page ids when the caller holds them (see page_entries_at).
Result<void> set_page_transitions(cos::Document& document, const std::vector<std::uint64_t>& pages,
                                  const TransitionSettings& settings, KnownPageIds known = {});

}  // namespace folionix::organize
