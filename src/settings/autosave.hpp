#pragma once

#include "cos/byte_buffer.hpp"
#include "settings/recovery_store.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folionix::settings::recovery {

// A document of the session as the autosave pass writes it.
struct AutosaveDocument {
    std::uint64_t id = 0;
    std::string name;
    std::optional<std::string> path;
    cos::SharedBuffer bytes;  // the session's current file bytes, shared, not copied
    bool encrypted = false;
};

// What the pass remembers between runs: each document's snapshot key. Which documents changed
// since their last snapshot the document session keeps (`engine::Engine::autosave_candidates`).
struct AutosaveState {
    std::map<std::uint64_t, std::string> keys;
};

// Writes a snapshot of every given document, under the key the document already has or a new
// one. Gives the ids of the documents whose snapshot could not be written (each logged).
std::vector<std::uint64_t> autosave(const RecoveryStore& store,
                                    const std::vector<AutosaveDocument>& documents,
                                    AutosaveState& state, std::uint64_t now_seconds,
                                    std::uint64_t pid);

}  // namespace folionix::settings::recovery
