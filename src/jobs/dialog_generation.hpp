#pragma once

#include <cstdint>

namespace folionix::jobs {

// Counts changes of the modal dialog, so a continuation bound to a dialog can tell whether that
// dialog is still the one on screen when the file dialog's answer arrives.
class DialogGeneration {
public:
    static constexpr std::uint8_t kNone = 255;

    // The open dialog: its kind (kNone when none) and, for kinds with tabs or sub-kinds, the second
    // byte; `detail_counts` says whether a change of that byte is a new dialog. Returns the counter
    // after bringing it up to date.
    std::uint64_t bring_up_to_date(std::uint8_t kind, std::uint8_t detail, bool detail_counts);

    std::uint64_t value() const { return counter_; }

private:
    std::uint8_t seen_kind_ = kNone;
    std::uint8_t seen_detail_ = 0;
    std::uint64_t counter_ = 0;
};

}  // namespace folionix::jobs
