#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui {

// One match of the find query: characters [first, end) of a page's extracted text.
struct FindHit {
    std::uint64_t page = 0;
    std::uint64_t first = 0;
    std::uint64_t end = 0;

    bool operator==(const FindHit&) const = default;
};

// The find bar of a tab; the tab holds none while the bar is closed.
struct FindState {
    std::optional<std::uint64_t> current;  // index into hits
    std::string query;
    std::vector<FindHit> hits;  // by page, then by first character
    std::string searched;       // the query of the last search
    bool focus_request = false;
    bool match_case = false;
    bool whole_words = false;
    // The search side panel shows this state; the floating bar stays hidden meanwhile.
    bool in_panel = false;
};

}  // namespace folionix::ui
