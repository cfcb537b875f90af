#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "cos/document.hpp"

namespace folionix::annot {

// Appearances built for comments that had none, kept beside one loaded document so that
// preparing it again for drawing does not build them again. Keyed by object id only: the owner
// must empty it whenever the document is replaced (reload, revert, recovery), or a reused
// number would show another comment's appearance.
struct AppearanceCache {
    std::map<cos::ObjectId, cos::Stream> entries;
    std::uint64_t bytes = 0;  // data lengths of the streams stored since the last reset

    void clear() {
        entries.clear();
        bytes = 0;
    }
};

inline constexpr std::size_t kMaxCachedAppearances = 1'000'000;
inline constexpr std::uint64_t kMaxCachedAppearanceBytes = 64ull * 1024 * 1024;

// A copy of the document in which every comment without a normal appearance has one; none when
// nothing needed drawing (or the pages can't be listed). The given document is not changed.
// A library function the program does not call; its tests keep it in working order.
std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      AppearanceCache& cache);
// The same for the listed annotations only, in their order: those a caller that keeps track of
// the document's annotations knows may need drawing, so a large file is not walked again.
std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      std::span<const cos::ObjectId> annotations,
                                                      AppearanceCache& cache);

}  // namespace folionix::annot
