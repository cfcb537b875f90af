#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/output/combine.hpp"
#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

// The files a password is tried on: one per source (its first entry's PDF), ascending by
// source id, for the given entries that are locked or restricted.
struct UnlockTarget {
    std::uint64_t file_key = 0;
    cos::SharedBuffer pdf;
};
std::vector<UnlockTarget> unlock_targets(const CombineState& state,
                                         const std::vector<std::uint64_t>& ids);

// The checks that opened with the password; safe to run off the interface thread.
UnlockChecks check_unlock_targets(const std::vector<UnlockTarget>& targets,
                                  const std::string& password);

struct UnlockOutcome {
    bool opened = false;                 // the password opened at least one file
    std::optional<std::string> message;  // "Unlocked {n} of {m} files" for several files
};
// Refreshes every entry of each opened source as one undo step.
UnlockOutcome apply_unlock(CombineState& state, const UnlockChecks& checks,
                           const std::string& password, std::size_t tried);

// What the combining is handed: every entry but the unreadable ones, in list order.
struct CombinePlan {
    std::vector<engine::CombineInput> inputs;
    std::vector<std::uint64_t> source_ids;
    std::vector<std::optional<std::string>> passwords;
    std::uint64_t file_count = 0;  // distinct files: parts of one file count once
};
std::optional<CombinePlan> combine_plan(const CombineState& state);

}  // namespace folionix::ui::combine
