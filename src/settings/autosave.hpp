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

// A document of the session as the autosave pass sees it.
struct AutosaveDocument {
    std::uint64_t id = 0;
    std::string name;
    std::optional<std::string> path;
    cos::SharedBuffer bytes;  // the session's current file bytes, shared, not copied
    bool encrypted = false;
    bool unsaved = false;
    std::uint64_t change_counter = 0;
};

// What the pass remembers between runs: each document's snapshot key and the change counter
// its last successful snapshot holds.
struct AutosaveState {
    std::map<std::uint64_t, std::string> keys;
    std::map<std::uint64_t, std::uint64_t> snapshotted;
};

// Snapshots every document whose unsaved changes changed since its last snapshot. A document
// counts as snapshotted only once its files were written, so a failed write is tried again at
// the next pass rather than after the next change. Gives the number of failures (each logged).
std::size_t autosave(const RecoveryStore& store, const std::vector<AutosaveDocument>& documents,
                     AutosaveState& state, std::uint64_t now_seconds, std::uint64_t pid);

}  // namespace folionix::settings::recovery
