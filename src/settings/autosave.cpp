/*
 * Writes one recovery snapshot for each document that has bytes and collects the ids that failed,
 * so one failure doesn't stop the rest.
 */
#include "settings/autosave.hpp"

#include "log/log.hpp"
#include "settings/recovery_log.hpp"

namespace folionix::settings::recovery {

std::vector<std::uint64_t> autosave(const RecoveryStore& store,
                                    const std::vector<AutosaveDocument>& documents,
                                    AutosaveState& state, std::uint64_t now, std::uint64_t pid) {
    std::vector<std::uint64_t> failed;
    for (const auto& doc : documents) {
        if (!doc.bytes) continue;
        // A key already in the map wins over the one computed here, so later passes, retries
        // included, reuse it while the time in the metadata moves on.
        auto [key, fresh] = state.keys.try_emplace(doc.id, snapshot_key(now, pid, doc.id));
        (void)fresh;
        RecoveryMeta meta{key->second, doc.name, doc.path, now, doc.encrypted,
                          store.claim() ? std::optional(store.claim()->name()) : std::nullopt};
        if (auto r = store.write_snapshot(meta, doc.bytes->pieces()); !r) {
            log::warn(kLogTarget, "autosave failed: {}", r.error());
            failed.push_back(doc.id);
        }
    }
    return failed;
}

}  // namespace folionix::settings::recovery
