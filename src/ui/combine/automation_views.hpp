#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/combine/combine_state.hpp"

// Read-only views of the combine workspace for the automation state snapshot.
namespace folionix::ui::control {

// The render state of a page picture as the snapshot writes it, in the page view's debug form:
// "Ready { page: 0, width: 612, height: 792 }", "Failed(\"why\")", "Pending" or "None".
using RenderStateText = std::string;

struct CombinePreviewView {
    std::string name;
    std::uint64_t page = 0;  // 1-based
    RenderStateText state;
};

// The previewed file and page, while that file is still listed.
std::optional<CombinePreviewView> combine_preview_state(const combine::CombineState& state);
// The positions, in list order, of the expanded files.
std::vector<std::size_t> combine_expanded_items(const combine::CombineState& state);
// Per file, the state of its first selected page's thumbnail; "None" when its text selects
// nothing (no picture is asked for).
std::vector<RenderStateText> combine_thumbnail_states(
    const combine::CombineState& state);

}  // namespace folionix::ui::control
