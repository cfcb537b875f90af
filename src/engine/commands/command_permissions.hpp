#pragma once

#include "engine/commands/edit_op.hpp"
#include "engine/error.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// The permission an operation needs of a document opened without the owner password. Every
// command that changes the document passes through `check_edit_permitted` (the session's
// `apply_change` calls it), so a command offered without its own condition (tagging, PDF/A)
// is still refused where the permissions forbid it.
enum class NeededPermission : std::uint8_t { Modify, Assemble, Comment, FillForms, Owner };
NeededPermission needed_permission(const EditOp& op);

// Fails with the document's security message when the operation, or any operation of a batch,
// needs a permission the document does not grant.
Result<void> check_edit_permitted(const OpenDocument& doc, const EditOp& op);

// How a document may be printed (to a printer or into a print-ready PDF): not at all, only at
// low resolution (drawn as pictures of at most `kLowResolutionPrintDpi`), or as it is.
enum class PrintPermission : std::uint8_t { None, LowResolution, Full };
inline constexpr double kLowResolutionPrintDpi = 150;
PrintPermission print_permission(const OpenDocument& doc);
// Fails with the document's security message when printing is not allowed.
Result<void> check_print_permitted(const OpenDocument& doc);

}  // namespace folionix::engine
