#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/try.hpp"
#include "cos/document.hpp"
#include "engine/session/engine.hpp"

namespace folionix::testing {

// A change of a document's objects, made on the session's working copy.
using DocumentChange = std::function<engine::Result<void>(cos::Document&)>;

// Commits `change` as one undoable revision named `label`, straight through the session: no
// command, so no permission check and no scripts. Tests and benchmarks build the states they
// look at this way; the program changes a document only through Engine::apply_change.
inline engine::Result<void> commit(engine::Engine& session, std::uint64_t id, std::string label,
                                   const DocumentChange& change) {
    return session.commit_named(id, [&](cos::Document& working) -> engine::Result<engine::StepRecord> {
        FOLIONIX_TRY_VOID(change(working));
        // A label made at run time has no English template to translate.
        return engine::StepRecord{engine::ActionName{label, std::nullopt, {}},
                                  engine::ChangeClass::Other};
    });
}

}  // namespace folionix::testing
