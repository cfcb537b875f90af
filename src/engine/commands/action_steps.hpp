#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/commands/presets.hpp"
#include "engine/error.hpp"
#include "render/page_engine.hpp"

namespace folionix::engine {

class Engine;

// What one step did to the document it was given: `replaced` when the step put a new document
// in its place (the old one is gone from the session), whose id is then `document`.
struct StepOutcome {
    bool replaced = false;
    std::uint64_t document = 0;
};

// Runs one step of an action on an open document of the session and appends at most one line
// to `log`. Recognition, size reduction, form detection and scripts fail the step when they
// fail; the other steps commit one undoable edit each and only log a failure. The page engine
// draws the pages that recognition and form detection read.
Result<StepOutcome> run_action_step(Engine& engine, std::uint64_t document, const ActionStep& step,
                                    std::vector<std::string>& log,
                                    std::shared_ptr<render::PageEngine> page_engine);

// The English label of a step's kind ("Add footer"), as failures and logs name it.
std::string_view action_step_label(ActionStep::Kind kind);

}  // namespace folionix::engine
