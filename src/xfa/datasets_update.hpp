#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/data_changes.hpp"

namespace folionix::xfa {

// Applies one update to a datasets text (one packet, or the whole XDP when `whole_xdp`) as
// splices, so untouched bytes stay as they were. None when nothing changed or the update was
// refused; refusals add a note for the user.
std::optional<std::string> update_datasets_text(std::string_view text, bool whole_xdp,
                                                const DataUpdate& update,
                                                std::vector<std::string>& notes);

}  // namespace folionix::xfa
