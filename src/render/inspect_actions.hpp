#pragma once

#include <optional>

#include "cos/document.hpp"
#include "render/inspect_context.hpp"
#include "render/structure_entries.hpp"

namespace folionix::render::inspect {

// File names and destination names longer than these, and State arrays past this many
// elements, are not read from an action.
inline constexpr std::size_t kMaxRemoteFileBytes = 4096;
inline constexpr std::size_t kMaxRemoteDestBytes = 1024;
inline constexpr std::size_t kMaxOcgStateElements = 1024;

// The target of a go-to action into another file; none when the action names no usable file
// or destination, or the file is a URL.
std::optional<RemoteGoTo> read_remote_goto(const InspectContext& context,
                                           const cos::Dictionary& action);

// The layer changes of a set-optional-content-state action, in array order.
LinkTarget::SetOcgState read_set_ocg_state(const InspectContext& context,
                                           const cos::Dictionary& action);

}  // namespace folionix::render::inspect
