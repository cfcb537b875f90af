#include "ui/combine/unlocking.hpp"

#include <set>

#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/combine/input_check.hpp"
#include "ui/combine/natural_order.hpp"

namespace folionix::ui::combine {

std::vector<UnlockTarget> unlock_targets(const CombineState& state,
                                         const std::vector<std::uint64_t>& ids) {
    const std::set<std::uint64_t> wanted(ids.begin(), ids.end());
    std::set<std::uint64_t> sources;
    for (const CombineEntry& entry : state.files) {
        if (wanted.contains(entry.id) && entry.lock != LockState::Open)
            sources.insert(entry.file_key);
    }
    std::vector<UnlockTarget> targets;
    for (const std::uint64_t source : sources) {
        for (const CombineEntry& entry : state.files) {
            if (entry.file_key == source) {
                targets.push_back({source, entry.bytes});
                break;
            }
        }
    }
    return targets;
}

UnlockChecks check_unlock_targets(const std::vector<UnlockTarget>& targets,
                                  const std::string& password) {
    UnlockChecks checks;
    for (const UnlockTarget& target : targets) {
        CheckOutcome outcome = check_input(target.pdf, password);
        if (auto* check = std::get_if<InputCheck>(&outcome))
            checks.emplace_back(target.file_key, std::move(*check));
    }
    return checks;
}

UnlockOutcome apply_unlock(CombineState& state, const UnlockChecks& checks,
                           const std::string& password, std::size_t tried) {
    if (checks.empty())
        return {};
    state.record_undo();
    std::size_t unlocked = 0;
    for (const auto& [source, check] : checks) {
        bool opened = false;
        std::optional<std::uint64_t> revision;
        for (CombineEntry& entry : state.files) {
            if (entry.file_key != source)
                continue;
            update_entry(entry, check, password);
            if (revision)
                entry.revision = *revision;
            revision = entry.revision;
            opened |= entry.lock == LockState::Open;
        }
        unlocked += opened;
    }
    UnlockOutcome outcome{true, std::nullopt};
    if (tried > 1) {
        outcome.message = i18n::fill_placeholders(
            i18n::tr("Unlocked {n} of {m} files"),
            {{"n", std::to_string(unlocked)}, {"m", std::to_string(tried)}});
    }
    return outcome;
}

std::optional<CombinePlan> combine_plan(const CombineState& state) {
    CombinePlan plan;
    std::set<std::uint64_t> sources;
    for (const CombineEntry& entry : state.files) {
        if (entry.unreadable())
            continue;
        std::optional<std::string> pages;
        if (!base::trim_white_space(entry.pages).empty())
            pages = entry.pages;
        plan.inputs.push_back(
            {std::string(name_without_extension(entry.name)), entry.bytes, std::move(pages)});
        plan.source_ids.push_back(entry.file_key);
        plan.passwords.push_back(entry.password);
        sources.insert(entry.file_key);
    }
    if (plan.inputs.empty())
        return std::nullopt;
    plan.file_count = sources.size();
    return plan;
}

}  // namespace folionix::ui::combine
