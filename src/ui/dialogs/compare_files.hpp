#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Compare files: which open document is the older version of the active one.
namespace folionix::ui::dialogs {

struct CompareCandidate {
    std::uint64_t document = 0;
    std::string name;
    bool operator==(const CompareCandidate&) const = default;
};

// One open tab as the dialog sees it: its document, its name, and whether the session has it.
struct OpenTabDocument {
    std::uint64_t document = 0;
    std::string name;
    bool in_session = false;
};

// The tabs, in tab order, whose document is open and is not the active one.
std::vector<CompareCandidate> compare_candidates(const std::vector<OpenTabDocument>& tabs,
                                                 std::uint64_t active_document);

// The last choice while it is still a candidate, else the first candidate, else none.
std::optional<std::uint64_t> settle_compare_selection(
    std::optional<std::uint64_t> selection, const std::vector<CompareCandidate>& candidates);

}  // namespace folionix::ui::dialogs
