/*
 * Carries values between a PDF's AcroForm fields and its XFA datasets, in both directions.
 * Outward, fields become entries of name, value and id, which the xfa writers put into the data;
 * inward, xfa_field_data turns the data's values into FieldData that import_field_data sets on the
 * fields. The functions that change the data share the ChangeContext: they pass its
 * xfa_datasets_id to the writer, store the id that comes back for later calls, and add the
 * writer's notes to form_notes.
 */
#include "engine/exchange/xfa_form_data.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "engine/session/form_session.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/data_exchange.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/read_template.hpp"
#include "xfa/som.hpp"
#include "xfa/text_encoding.hpp"

namespace folionix::engine::exchange {
namespace {

// The type of the result says what kind of value it is: a bool for a check box, an optional text
// for a radio group, a plain text for text fields and lists, and Unsupported for push buttons and
// signatures.
xfa::EntryValue entry_value(const forms::Field& field) {
    const std::string first = field.value.empty() ? std::string() : field.value.front();
    switch (field.kind) {
        case forms::FieldKind::CheckBox: return !first.empty() && first != "Off";
        case forms::FieldKind::Radio:
            // An empty optional means that no button is chosen, whether the field has no value or
            // says Off.
            return first.empty() || first == "Off" ? std::optional<std::string>() : std::optional(first);
        case forms::FieldKind::PushButton:
        case forms::FieldKind::Signature: return xfa::Unsupported{};
        case forms::FieldKind::Combo:
        case forms::FieldKind::List: {
            // A list's selections travel as one text, a line each, as the data's value children.
            std::string joined;
            // Two selections, red and blue, become red, a line feed and blue; a single one stays
            // as it is.
            for (const std::string& value : field.value) {
                if (!joined.empty()) joined += '\n';
                joined += value;
            }
            return joined;
        }
        case forms::FieldKind::Text: break;
    }
    return first;
}

// Unnamed fields are left out, since results are matched back to fields by full name.
std::vector<xfa::FieldEntry> entries_of(const std::vector<forms::Field>& fields) {
    std::vector<xfa::FieldEntry> out;
    for (const forms::Field& field : fields)
        if (!field.name.empty()) out.push_back({field.name, entry_value(field), field.id});
    return out;
}

// The first widget with an on state speaks for the whole field; if none has one, Yes is used.
std::string on_state_of(const forms::Field& field) {
    for (const forms::Widget& widget : field.widgets)
        if (widget.on_state) return *widget.on_state;
    return "Yes";
}

}  // namespace

bool has_xfa(const cos::Document& document) {
    const std::optional<cos::Dictionary> form = forms::acro_form(document);
    return form && form->contains_key("XFA");
}

Result<void> write_xfa_field_values(cos::Document& document, const std::vector<std::string>& names,
                                    ChangeContext& context) {
    if (!has_xfa(document)) return {};
    std::vector<forms::Field> chosen;
    // The values are read from the document here, so the fields must be filled before this is
    // called. Names the form lacks are passed over without an error.
    for (const forms::Field& field : forms::fields(document).fields)
        if (std::find(names.begin(), names.end(), field.name) != names.end()) chosen.push_back(field);
    if (chosen.empty()) return {};
    auto report = xfa::write_field_values(document, nullptr, entries_of(chosen), context.xfa_datasets_id);
    if (!report) return std::unexpected(Error::wrapped(Error::Kind::Form, report.error().to_string()));
    if (report->datasets_id) context.xfa_datasets_id = report->datasets_id;
    for (std::string& note : report->notes) context.form_notes.push_back(std::move(note));
    return {};
}

Result<bool> write_xfa_picture(cos::Document& document, std::string_view name,
                               const cos::Bytes& picture, ChangeContext& context) {
    if (!has_xfa(document)) return false;
    const std::vector<forms::Field> fields = forms::fields(document).fields;
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const forms::Field& f) { return f.name == name; });
    if (field == fields.end()) return false;
    const auto starts = [&](std::string_view magic) {
        return picture.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), picture.begin(),
                          [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
    };
    // Other readers of the form decode only these three from its data.
    const char* type = starts("\x89PNG") ? "image/png"
                       : starts("\xFF\xD8") ? "image/jpeg"
                       : starts("GIF8")     ? "image/gif"
                                            : nullptr;
    if (type == nullptr)
        return std::unexpected(Error::message(fmt::format(
            "{}: an XFA form keeps a PNG, JPEG or GIF picture; choose one of those", name)));
    // The session's template saves reading it again. With no session the document's own is read;
    // when that fails, tmpl stays null and the path is split from the SOM text alone.
    std::shared_ptr<const xfa::Template> tmpl = context.form_session ? context.form_session->form : nullptr;
    if (!tmpl)
        if (auto read = xfa::read_template(document)) tmpl = std::make_shared<const xfa::Template>(std::move(*read));
    const std::string som = xfa::field_som_or_name(document, entries_of({*field}).front());
    std::vector<xfa::SomSegment> path;
    if (tmpl) {
        // The layout draws a picture from the data for image fields alone; any other field
        // would show the picture's base64 text as its value.
        const xfa::Field* in_template = xfa::find_template_field(tmpl->root, som);
        // A field not found in the template still goes on; one found with another kind of control
        // is turned down with false, not with an error.
        if (in_template != nullptr && in_template->ui != xfa::UiKind::ImageEdit) return false;
        path = xfa::template_ref_to_data_path(tmpl->root, som);
    } else {
        path = xfa::split_som(som);
    }
    auto report = xfa::write_picture(document, path, type, picture, context.xfa_datasets_id);
    if (!report) return std::unexpected(Error::wrapped(Error::Kind::Form, report.error().to_string()));
    // No change and no note to tell why counts as a failure.
    if (!report->changed && report->notes.empty())
        return std::unexpected(Error::write_failed(
            fmt::format("{}: the picture could not be written into the form's data", name)));
    if (report->datasets_id) context.xfa_datasets_id = report->datasets_id;
    for (std::string& note : report->notes) context.form_notes.push_back(std::move(note));
    return true;
}

// The reverse of entry_value: text stays text, a bool becomes the field's on state or Off, and an
// empty radio choice becomes Off. The last member is true for these two button kinds and false for
// text. An Unsupported value matches no branch and gives no entry.
std::vector<FieldData> xfa_field_data(const cos::Document& document) {
    const std::vector<forms::Field> fields = forms::fields(document).fields;
    std::vector<FieldData> out;
    for (const auto& [name, value] : xfa::data_field_values(document, nullptr, entries_of(fields))) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const forms::Field& f) { return f.name == name; });
        if (const auto* text = std::get_if<std::string>(&value)) {
            out.push_back({name, {*text}, false});
        } else if (const auto* checked = std::get_if<bool>(&value)) {
            out.push_back({name, {*checked ? on_state_of(*field) : std::string("Off")}, true});
        } else if (const auto* chosen = std::get_if<std::optional<std::string>>(&value)) {
            out.push_back({name, {chosen->value_or("Off")}, true});
        }
    }
    return out;
}

// False covers a form without XFA, data without values, a failed import and an import that changed
// nothing. The document is replaced only by a copy in which the whole import succeeded.
bool take_xfa_data_values(cos::Document& document) {
    if (!has_xfa(document)) return false;
    const std::vector<FieldData> data = xfa_field_data(document);
    if (data.empty()) return false;
    // On a copy: a recalculation that fails half-way must not leave half the values set.
    cos::Document working = document.clone();
    ImportSummary summary;
    if (!import_field_data(working, data, summary) || summary.values_changed == 0) return false;
    document = std::move(working);
    return true;
}

std::uint64_t fields_off_their_data(const cos::Document& document) {
    const std::vector<xfa::FieldEntry> entries = entries_of(forms::fields(document).fields);
    std::uint64_t count = 0;
    for (const auto& [name, value] : xfa::data_field_values(document, nullptr, entries)) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const xfa::FieldEntry& e) { return e.full_name == name; });
        // Type and value must both agree, so a radio group without a choice matches only another
        // empty choice.
        if (entry != entries.end() && !(entry->value == value)) ++count;
    }
    return count;
}

Result<void> import_xfa_data(cos::Document& document, cos::ByteView bytes, ImportSummary& summary,
                             ChangeContext& context) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto decoded = xfa::decode_text(raw);
    const std::string text = decoded ? decoded->text : base::to_valid_utf8(raw);
    auto imported = xfa::import_data(document, text, std::nullopt, context.xfa_datasets_id);
    if (!imported)
        return std::unexpected(Error::wrapped(Error::Kind::FormData, imported.error().to_string()));
    if (imported->datasets.datasets_id) context.xfa_datasets_id = imported->datasets.datasets_id;
    for (std::string& note : imported->datasets.notes) context.form_notes.push_back(std::move(note));
    context.info.push_back(fmt::format("Imported XFA data: {} node(s)", imported->nodes));
    // The values are read back from the datasets just written, not from the file, so the fields
    // get what the data now holds for them.
    return import_field_data(document, xfa_field_data(document), summary);
}

}  // namespace folionix::engine::exchange
