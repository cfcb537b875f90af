#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobs/busy_guard.hpp"
#include "jobs/document_key.hpp"

namespace folionix::jobs {

using PickedPaths = std::vector<std::filesystem::path>;

// What to do with a file dialog's answer, decided before the dialog opens. Called at most once, on
// the interface thread, with the application state and the paths in the dialog's order; destroying
// it unrun releases what it captured and does nothing else.
template <typename App>
using Continuation = std::move_only_function<void(App&, PickedPaths)>;

// One dialog's answer as it travels back through the picker queue.
template <typename App>
struct PickerOutcome {
    DocumentKey key;
    PickedPaths paths;  // empty when the dialog was cancelled
    Continuation<App> continuation;
};

inline constexpr std::string_view kDocumentChangedMessage =
    "The document changed while you were choosing a file, so nothing was changed.";
inline constexpr std::string_view kInternalErrorMessage =
    "That didn't work: an internal error stopped it ({m}).";

// The interface thread's handling of one outcome. The busy flag is cleared first so another dialog
// may open; a cancelled dialog runs nothing; a stale document key reports and drops the
// continuation; a failure inside the continuation is reported, never allowed to end the program.
// `report(text, m)` receives the English message and, for the internal-error text, the value of its
// {m} placeholder, so the caller can translate before filling it.
template <typename App, typename Report>
void apply_outcome(App& app, PickerOutcome<App> outcome, const BusyFlag& busy,
                   const DocumentState& now, Report&& report) {
    clear_busy(busy);
    if (outcome.paths.empty() || !outcome.continuation) {
        return;
    }
    if (!document_key_matches(outcome.key, now)) {
        report(kDocumentChangedMessage, std::string_view{});
        return;
    }
    auto run = std::move(outcome.continuation);
    try {
        run(app, std::move(outcome.paths));
    } catch (const std::exception& e) {
        std::string_view what = e.what();
        report(kInternalErrorMessage, what.empty() ? std::string_view("unknown error") : what);
    } catch (...) {
        report(kInternalErrorMessage, std::string_view("unknown error"));
    }
}

// Common first step of the single-path continuations: the first path, or nothing (further paths
// are released unused).
inline const std::filesystem::path* first_path(const PickedPaths& paths) {
    return paths.empty() ? nullptr : &paths.front();
}

}  // namespace folionix::jobs
