#pragma once

#include <cstdint>
#include <optional>

#include "engine/commands/change_class.hpp"

namespace folionix::cos {
class Document;
}

namespace folionix::engine {

struct EditOp;

// Whether a change of this class leaves a certification of that DocMDP level intact, as the
// signature check judges later changes: metadata always, form filling from level 2, comments
// at level 3; every other change breaks any certification.
bool certification_permits(ChangeClass change, std::uint8_t level);

// The level of the document's certification when the operation would break it; nothing for an
// uncertified document or a change its certification allows.
std::optional<std::uint8_t> certification_broken_by(const cos::Document& document,
                                                    const EditOp& op);

}  // namespace folionix::engine
