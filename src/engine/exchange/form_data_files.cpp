/*
 * Reads form values out of several data files and merges them into one CSV text, and lists a
 * document's fields for the interface. merge_data_files calls FormDataFiles::next until it yields
 * nothing, then looks at `error` to tell a failed read from the end of the inputs. document_fields
 * takes the list from forms::fields, then has mark_xfa_click_buttons change it in place.
 */
#include "engine/exchange/form_data_files.hpp"

#include <fmt/format.h>

#include "annot/dict_values.hpp"

namespace folionix::engine {

std::optional<std::vector<exchange::FieldData>> FormDataFiles::next() {
    while (!error && next_input < inputs.size()) {
        // The index moves on before the read, so a skipped or failed input is not read again.
        const auto& [name, bytes] = inputs[next_input++];
        auto values = exchange::read_field_values(bytes);
        if (!values) {
            error = fmt::format("{}: {}", name, values.error().to_string());
            return std::nullopt;
        }
        if (values->empty()) continue;
        return std::move(*values);
    }
    return std::nullopt;
}

Result<std::string> merge_data_files(std::vector<std::pair<std::string, cos::Bytes>> inputs) {
    FormDataFiles files{std::move(inputs), 0, std::nullopt};
    std::vector<std::vector<exchange::FieldData>> read;
    while (auto values = files.next()) read.push_back(std::move(*values));
    if (files.error) return std::unexpected(Error::message(*files.error));
    return exchange::merge_to_csv(read);
}

void mark_xfa_click_buttons(const cos::Document& document, std::vector<forms::Field>& fields) {
    const auto has_click_key = [&](cos::ObjectId id) {
        const cos::SharedObject object = document.get_object(id.number);
        const cos::Dictionary* dict = annot::dictionary_of(*object);
        return dict != nullptr && dict->contains_key("FXXfaClick");
    };
    for (forms::Field& field : fields) {
        if (field.kind != forms::FieldKind::PushButton || !field.value.empty()) continue;
        bool marked = has_click_key(field.id);
        for (std::size_t i = 0; !marked && i < field.widgets.size(); ++i)
            marked = has_click_key(field.widgets[i].id);
        // One empty string makes the value list non-empty, which sets a marked button apart from
        // one without a value.
        if (marked) field.value = {std::string()};
    }
}

forms::FieldList document_fields(const cos::Document& document) {
    forms::FieldList list = forms::fields(document, kListedValueBytes);
    mark_xfa_click_buttons(document, list.fields);
    return list;
}

}  // namespace folionix::engine
