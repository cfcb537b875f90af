#pragma once

#include "settings/error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::settings::recovery {

// What a crash-recovery snapshot is: stored beside it as "{key}.json".
struct RecoveryMeta {
    std::string key;  // "{seconds}-{pid}-{document id}", the stem of both files
    std::string name;
    std::optional<std::string> path;
    std::uint64_t saved_at = 0;  // seconds since 1970
    bool encrypted = false;      // password-protected; its snapshot stays encrypted on disk
    std::optional<std::string> instance;  // lock-file name of the instance that wrote it
    bool operator==(const RecoveryMeta&) const = default;
};

// "{", one member per line indented by two spaces, "}" without a final line break.
std::string meta_to_text(const RecoveryMeta& meta);

// Strict: the six members with their types (path and instance may be missing or null), a
// repeated member is an error; also the six values as an array.
std::expected<RecoveryMeta, Error> meta_from_text(std::string_view text);

}  // namespace folionix::settings::recovery
