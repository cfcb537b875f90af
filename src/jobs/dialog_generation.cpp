/*
 * Advances a counter whenever the dialog on screen opens, closes or is replaced.
 */
#include "jobs/dialog_generation.hpp"

namespace folionix::jobs {

std::uint64_t DialogGeneration::bring_up_to_date(std::uint8_t kind, std::uint8_t detail,
                                                 bool detail_counts) {
    bool changed = false;
    if (kind != kNone) {
        changed = seen_kind_ == kNone || kind != seen_kind_ ||
                  (detail_counts && detail != seen_detail_);
    } else {
        changed = seen_kind_ != kNone;
    }
    // Kind 2, then none, then 2 again gives 1, 2, 3, so a reopened dialog is new.
    if (changed) {
        seen_kind_ = kind;
        seen_detail_ = detail;
        ++counter_;
    }
    return counter_;
}

}  // namespace folionix::jobs
