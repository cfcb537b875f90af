// Converting an XFA form to its static form, and what flattening fields does to the XFA.
#include <fmt/format.h>

#include <algorithm>

#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/static_form.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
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

// The writer of laid-out forms leaves text fields and buttons without appearances, for readers
// to make: drawn by none of their own, they would stay live on a flattened page.
Result<void> draw_laid_out_widgets(cos::Document& document) {
    for (const forms::Field& field : forms::fields(document).fields) {
        const bool lacks_one = std::ranges::any_of(field.widgets, [&](const forms::Widget& w) {
            const auto dict = document.resolve_dict(cos::Object(w.id));
            return !dict || !dict->contains_key("AP");
        });
        if (!lacks_one)
            continue;
        if (auto built = forms::build_widget_appearance(document, field.name, std::nullopt); !built)
            return std::unexpected(Error::wrapped(Error::Kind::Form, built.error().to_string()));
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
