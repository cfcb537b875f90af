#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jobs/shared_slot.hpp"
#include "ui/bars/camera_tool.hpp"

// An enhancement being worked out away from the interface thread: what it was asked for, so a
// result that no longer fits the document or the bar's settings is dropped, and where the
// worker leaves the result.
namespace folionix::ui::camera {

// What the worker hands back: the cleaned-up picture encoded and the straightened photograph
// it was made from, which the later ones start from.
using EnhancedPicture = engine::camera::EnhancedSheet;

using EnhanceResult = std::expected<EnhancedPicture, std::string>;

struct EnhanceRequest {
    std::uint64_t document_id = 0;
    std::uint64_t revision = 0;  // the document's change counter when the work started
    std::uint64_t page = 0;
    std::array<std::array<double, 2>, 4> corners{};  // the paper's corners, page space
    std::uint8_t mode = colour_mode::colour;
    std::uint8_t level = first_level;
    bool first = false;  // opens the tool, rather than re-applying it
};

// The worker's question between its steps: is the result still wanted? The interface thread
// wants it while it holds the job; once every copy is dropped (Cancel, leaving the tool, a newer
// request, the tab closing) the worker stops at its next step instead of finishing unheard.
class StillWanted {
public:
    StillWanted() = default;
    explicit StillWanted(std::weak_ptr<const bool> holder) : holder_(std::move(holder)) {}
    bool operator()() const { return !holder_.expired(); }

private:
    std::weak_ptr<const bool> holder_;
};

struct EnhanceJob {
    EnhanceRequest request;
    jobs::SharedSlot<EnhanceResult> result;
    std::shared_ptr<const bool> holder = std::make_shared<const bool>(true);

    StillWanted still_wanted() const { return StillWanted(holder); }
};

// Stops the running enhancement: its result is dropped and the bar's mode and level go back to
// those of the enhancement in the document. False when nothing was running.
inline bool cancel_enhancement(std::optional<EnhanceJob>& job, std::optional<CameraTool>& tool) {
    if (!job) return false;
    job.reset();
    if (tool) {
        tool->mode = tool->last_mode;
        tool->level = tool->last_level;
    }
    return true;
}

// Why an arrived result is not applied.
enum class StaleReason : std::uint8_t { None, DocumentChanged, SettingsChanged };

// The result belongs to the document as it was; after any revision it would overwrite work done
// meanwhile. A re-application also answers only for the mode and level it was asked with.
inline StaleReason stale_reason(const EnhanceRequest& request,
                                std::optional<std::uint64_t> revision_now,
                                const std::optional<CameraTool>& tool) {
    if (!revision_now || *revision_now != request.revision) return StaleReason::DocumentChanged;
    if (request.first) return StaleReason::None;
    if (!tool || tool->page != request.page) return StaleReason::SettingsChanged;
    if (tool->mode != request.mode || tool->level != request.level)
        return StaleReason::SettingsChanged;
    return StaleReason::None;
}

}  // namespace folionix::ui::camera
