// Running an XFA form's scripts of one object and activity as an edit.
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/xfa_script_run.hpp"
#include "base/try.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::RunFormScript& op,
                        ChangeContext& context) {
    // The command's script host is set up only while the document's scripts may run.
    if (context.field_scripts == nullptr)
        return std::unexpected(
            Error::message("this is not a laid-out XFA form, or JavaScript is off"));
    const auto form = FOLIONIX_TRY(js::form_template(document, context));
    return js::run_form_event(document, *form, op.target, op.event, context);
}

}  // namespace folionix::engine
