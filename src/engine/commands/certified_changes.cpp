/*
 * Decides whether an edit would break a document's certification by comparing the operation's
 * change class with the certification level. It only reads the document, and hands back the level
 * so the caller can tell which one is at stake.
 */
#include "engine/commands/certified_changes.hpp"

#include "engine/commands/edit_op.hpp"
#include "sign/pdf/certification.hpp"

namespace folionix::engine {

bool certification_permits(ChangeClass change, std::uint8_t level) {
    switch (change) {
    case ChangeClass::Metadata: return true;
    case ChangeClass::FormFill: return level >= 2;
    case ChangeClass::Comments: return level >= 3;
    // Links, Content and Other end here, as would a class added later without its own case.
    default: return false;
    }
}

std::optional<std::uint8_t> certification_broken_by(const cos::Document& document,
                                                    const EditOp& op) {
    const std::optional<std::uint8_t> level = sign::pdf::document_certification_level(document);
    if (!level || certification_permits(op.change_class(), *level)) return std::nullopt;
    return level;
}

}  // namespace folionix::engine
