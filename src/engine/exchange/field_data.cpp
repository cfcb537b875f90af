#include "engine/exchange/field_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/entry_matching.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/set_value.hpp"
#include "xfa/data_exchange.hpp"
#include "xml/depth.hpp"

namespace folionix::engine::exchange {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string extension_of(std::string_view file_name) {
    const std::size_t slash = file_name.find_last_of('/');
    const std::string_view last =
        slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    // A name that starts with its only dot (".fdf") is all name, as hidden files are named.
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string()
                                                     : lower_ascii(last.substr(dot + 1));
}

constexpr std::uint32_t kMultiSelect = 1u << 21;

bool holds_value(forms::FieldKind kind) {
    return kind != forms::FieldKind::PushButton && kind != forms::FieldKind::Signature;
}

std::vector<std::string> filled(const std::vector<std::string>& values) {
    std::vector<std::string> out;
    for (const std::string& value : values)
        if (!value.empty()) out.push_back(value);
    return out;
}

// The value a data entry gives a field of this kind. Only an empty or exactly "Off" state turns
// a button off; a box whose own on-state is named is set by that state, any other text turns it
// on. A multi-select list given one text that is no option's is a ", "-joined selection.
forms::FieldValue value_for(const forms::Field& field, const FieldData& data) {
    const std::string first = data.values.empty() ? std::string() : data.values.front();
    switch (field.kind) {
        case forms::FieldKind::CheckBox:
            if (first.empty() || first == "Off") return forms::CheckValue{false};
            if (forms::on_state_for_value(field, first)) return forms::TextValue{first};
            return forms::CheckValue{true};
        case forms::FieldKind::Radio:
            if (first.empty() || first == "Off") return forms::RadioValue{std::nullopt};
            return forms::RadioValue{first};
        case forms::FieldKind::List: {
            const bool multiple = (field.flags & kMultiSelect) != 0;
            const bool an_option = std::any_of(
                field.options.begin(), field.options.end(),
                [&](const forms::ChoiceOption& option) { return option.export_value == first; });
            if (multiple && data.values.size() == 1 && !an_option) {
                std::vector<std::string> pieces;
                for (std::size_t from = 0;;) {
                    const std::size_t cut = first.find(", ", from);
                    pieces.push_back(first.substr(from, cut == std::string::npos ? cut : cut - from));
                    if (cut == std::string::npos) break;
                    from = cut + 2;
                }
                return forms::ChoiceValue{filled(pieces)};
            }
            return forms::ChoiceValue{filled(data.values)};
        }
        case forms::FieldKind::Combo: return forms::ChoiceValue{filled(data.values)};
        default: return forms::TextValue{first};
    }
}

// Equal values, an empty text and no text counting as the same: the text readers give every
// field one text, an empty one for an empty field.
bool same_values(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return filled(a) == filled(b);
}

}  // namespace

Error not_form_data() {
    return Error::message("this file isn't XFDF, FDF, XML or text form data");
}

Error too_long_value() {
    return Error::message(fmt::format(
        "this file has a value longer than {} MiB, the most form data may give a field",
        kMaxDataValueBytes >> 20));
}

Error unreadable_data(std::string_view why) {
    return Error::wrapped(Error::Kind::FormData, fmt::format("the file can't be read: {}", why));
}

Result<void> check_data_depth(std::string_view text) {
    if (auto depth = xml::check_depth(text); !depth)
        return std::unexpected(unreadable_data(depth.error().message()));
    return {};
}

std::optional<DataFormat> format_from_extension(std::string_view extension) {
    const std::string ext = lower_ascii(extension);
    if (ext == "xfdf") return DataFormat::Xfdf;
    if (ext == "fdf") return DataFormat::Fdf;
    if (ext == "xml") return DataFormat::Xml;
    if (ext == "xdp") return DataFormat::Xdp;
    if (ext == "csv") return DataFormat::Csv;
    if (ext == "txt" || ext == "tab" || ext == "tsv") return DataFormat::Text;
    return std::nullopt;
}

DataFormat format_for_file_name(std::string_view file_name) {
    return format_from_extension(extension_of(file_name)).value_or(DataFormat::Xfdf);
}

FieldData exported_field_data(const forms::Field& field) {
    const bool state =
        field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
    FieldData data{field.name, field.value, state};
    if (state && data.values.empty()) data.values = {"Off"};
    if (state && field.options.size() == field.widgets.size()) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            if (field.widgets[i].on_state == data.values.front()) {
                data.values = {field.options[i].export_value};
                break;
            }
        }
    }
    return data;
}

std::vector<FieldData> collect_field_data(const cos::Document& document) {
    std::vector<FieldData> out;
    for (const forms::Field& field : forms::fields(document).fields) {
        if (!holds_value(field.kind)) continue;
        out.push_back(exported_field_data(field));
    }
    return out;
}

cos::Bytes export_values(const cos::Document& document, DataFormat format) {
    const std::vector<FieldData> fields = collect_field_data(document);
    switch (format) {
        case DataFormat::Xml:
        case DataFormat::Xdp: return write_field_values_xml(fields);
        case DataFormat::Csv: return write_delimited(fields, ',');
        default: return write_delimited(fields, '\t');
    }
}

Result<cos::Bytes> export_form_data(const cos::Document& document, DataFormat format,
                                    bool comments, bool fields, std::string_view href) {
    const std::optional<cos::Dictionary> form = forms::acro_form(document);
    const bool xfa = form && form->contains_key("XFA");
    if (format == DataFormat::Xdp && !xfa)
        return std::unexpected(Error::message(
            "XDP holds XFA form data; this document is not an XFA form (use .xml, .csv or .txt)"));
    switch (format) {
        case DataFormat::Xfdf: {
            const std::string text = export_xfdf(document, comments, fields, href);
            return cos::Bytes(text.begin(), text.end());
        }
        case DataFormat::Fdf: return export_fdf(document, comments, fields, href);
        case DataFormat::Xml:
        case DataFormat::Xdp:
            if (xfa) {
                auto text = xfa::export_data(document, format == DataFormat::Xdp, href);
                if (!text)
                    return std::unexpected(
                        Error::wrapped(Error::Kind::FormData, text.error().to_string()));
                return cos::Bytes(text->begin(), text->end());
            }
            break;
        default: break;
    }
    return export_values(document, format);
}

namespace {

Result<std::vector<FieldData>> read_any_field_data(cos::ByteView bytes, TextReading reading) {
    const DataKind kind = recognise_data(bytes, reading);
    if (kind == DataKind::Fdf) return read_fdf(bytes);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Most files are UTF-8 already: they are read where they lie rather than copied whole.
    std::string repaired;
    if (!base::is_valid_utf8(raw))
        repaired = base::to_valid_utf8(raw);
    const std::string_view text = repaired.empty() ? raw : std::string_view(repaired);
    const cos::ByteView valid(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    switch (kind) {
        case DataKind::Xfdf: return read_xfdf(xml_text(valid));
        case DataKind::Xml: return read_field_values_xml(xml_text(valid));
        case DataKind::CommaText: return read_csv(skip_byte_order_marks(text));
        case DataKind::TabText: return read_tab_separated(skip_byte_order_marks(text));
        case DataKind::Fdf: break;
    }
    return std::unexpected(not_form_data());
}

}  // namespace

Result<std::vector<FieldData>> read_field_data(cos::ByteView bytes, TextReading reading) {
    FOLIONIX_TRY_VOID(check_value_lengths(bytes, recognise_data(bytes, reading)));
    std::vector<FieldData> data = FOLIONIX_TRY(read_any_field_data(bytes, reading));
    for (const FieldData& entry : data)
        for (const std::string& value : entry.values)
            if (value.size() > kMaxDataValueBytes) return std::unexpected(too_long_value());
    return data;
}

Result<void> import_field_data(cos::Document& document, const std::vector<FieldData>& data,
                               ImportSummary& summary,
                               const std::function<void(std::size_t, std::size_t)>& told) {
    const std::vector<forms::Field> listed = forms::fields(document).fields;
    const std::vector<const forms::Field*> matched = match_entries(listed, data);
    // Each field's value as this import leaves it, so a repeated entry compares with the last:
    // the field list's or the entry's own, pointed at, as a copy would hold every value again.
    std::map<std::string_view, const std::vector<std::string>*> current;
    forms::NoScripts no_scripts;
    bool changed = false;
    std::size_t done = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const FieldData& entry = data[i];
        if (told) told(done++, data.size());
        if (matched[i] == nullptr) {
            if (summary.unmatched.size() < ImportSummary::kUnmatchedNamesKept)
                summary.unmatched.push_back(entry.name);
            ++summary.unmatched_count;
            continue;
        }
        if (!holds_value(matched[i]->kind))
            continue;
        const forms::Field& field = *matched[i];
        const auto now = current.try_emplace(field.name, &field.value).first;
        // An unchanged value keeps the appearance the document drew for it: writing it again
        // would redraw it with our fonts, which may lack characters the original showed.
        if (same_values(*now->second, entry.values)) {
            ++summary.fields_set;
            continue;
        }
        // Separate fields under one name are one field to the data: all of them take the value.
        if (forms::apply_value_to_named(document, field, listed, value_for(field, entry),
                                        no_scripts)) {
            now->second = &entry.values;
            changed = true;
            ++summary.fields_set;
            ++summary.values_changed;
        } else {
            summary.not_set.push_back(entry.name);
        }
    }
    if (!changed) return {};
    if (auto recalculated = forms::recalculate(document, no_scripts); !recalculated)
        return std::unexpected(
            Error::wrapped(Error::Kind::Form, recalculated.error().to_string()));
    return {};
}

}  // namespace folionix::engine::exchange
