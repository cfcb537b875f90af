// How far a paragraph's rewrite has come, for the card of a long one made on a worker.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

namespace folionix::edit {

// Told the share of the rewrite done, 0 to 1, on the thread making it. The shares told only
// grow; a rewrite ends at its caller, who tells the last one (the document still has to take it).
using EditProgress = std::function<void(double share)>;

// A stretch of the whole rewrite, [from, until] of it: one stage tells its steps as shares of
// the stretch, and its parts as stretches of their own. Empty (nobody asks) tells nothing.
struct ProgressStretch {
    const EditProgress* told = nullptr;
    double from = 0;
    double until = 1;

    // `share` of the stretch done.
    void at(double share) const {
        if (told == nullptr || !*told) return;
        (*told)(from + (until - from) * std::clamp(share, 0.0, 1.0));
    }
    // `done` of `total` steps of the stretch; a stage of no steps is done.
    void step(std::size_t done, std::size_t total) const {
        at(total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
    }
    // [a, b] of this stretch, each a share of it.
    ProgressStretch part(double a, double b) const {
        return {told, from + (until - from) * a, from + (until - from) * b};
    }
};

}  // namespace folionix::edit
