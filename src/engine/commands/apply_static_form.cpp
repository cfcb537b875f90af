// Converting an XFA form to its static form, and what flattening fields does to the XFA.
#include <fmt/format.h>

#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/static_form.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "xfa/removal.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine {

Result<void> keep_static_form(cos::Document& document, ChangeContext& context) {
    const std::uint64_t differing = exchange::fields_off_their_data(document);
    auto report = xfa::remove_xfa(document);
    if (!report)
        return std::unexpected(Error::write_failed(report.error().to_string()));
    for (std::string& note : xfa_removed_notes(xfa::removal_notes(*report)))
        context.notes.push_back(std::move(note));
    if (differing > 0) {
        context.notes.push_back(fmt::format(
            "{} field(s) held a value other than the form's XFA data (data Folionix could not "
            "read into them); the data's version is gone",
            differing));
    }
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::ConvertToStaticForm&,
                        ChangeContext& context) {
    const auto kind = xfa::classify(document);
    if (!kind)
        return std::unexpected(Error::message("this document is not an XFA form"));
    if (!kind->has_static_form())
        return std::unexpected(Error::message(
            "this dynamic XFA form was not laid out, so there is no static form to keep"));
    return keep_static_form(document, context);
}

}  // namespace folionix::engine
