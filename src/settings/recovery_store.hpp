#pragma once

#include "settings/instance_lock.hpp"
#include "settings/recovery_meta.hpp"
#include "platform/error.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace folionix::settings::recovery {

// The recovery folder: "Recovery" in the portable data folder, else Folionix/Recovery in the
// user's state folder; none (recovery off) without either.
std::optional<std::filesystem::path> recovery_dir(
    const std::optional<std::filesystem::path>& portable_data,
    const std::optional<std::filesystem::path>& state_home);
// The same for this process.
std::optional<std::filesystem::path> recovery_dir();

// Snapshots of documents with unsaved changes, shared between running instances through their
// lock files. Copies share the one claim.
class RecoveryStore {
public:
    explicit RecoveryStore(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    // Takes the instance lock once per store (the later calls give the first result).
    const InstanceClaim* claim_instance();
    const InstanceClaim* claim() const;

    // The snapshot's bytes, then its metadata, each replaced whole; files are private (0600).
    // The bytes are written as the session holds them: a protected document stays encrypted.
    platform::Result<void> write_snapshot(const RecoveryMeta& meta,
                                          std::span<const std::uint8_t> bytes) const;
    // The same for bytes held in pieces (a file and the update appended to it), written one
    // after the other rather than joined into a copy first.
    platform::Result<void> write_snapshot(
        const RecoveryMeta& meta, std::span<const std::span<const std::uint8_t>> pieces) const;
    // Writes the metadata of a recovered snapshot unless its file already names this key.
    void ensure_metadata(const RecoveryMeta& meta) const;
    // The snapshots no other running instance owns, newest first.
    std::vector<RecoveryMeta> list_snapshots() const;

private:
    struct ClaimCell {
        std::once_flag once;
        std::unique_ptr<InstanceClaim> claim;
    };
    std::filesystem::path dir_;
    std::shared_ptr<ClaimCell> cell_;
};

platform::Result<std::vector<std::uint8_t>> read_snapshot(const std::filesystem::path& dir,
                                                          std::string_view key);
// Deletes the metadata (ignoring failures), then the snapshot, whose result is returned.
platform::Result<void> remove_snapshot(const std::filesystem::path& dir, std::string_view key);

// The key of a document's snapshot: save time, process id and document id joined by "-".
std::string snapshot_key(std::uint64_t seconds, std::uint64_t pid, std::uint64_t document_id);

}  // namespace folionix::settings::recovery
