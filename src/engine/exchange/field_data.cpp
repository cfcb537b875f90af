#include "engine/exchange/field_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/exchange/data_kind.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/set_value.hpp"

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
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : lower_ascii(last.substr(dot + 1));
}

bool holds_value(forms::FieldKind kind) {
    return kind != forms::FieldKind::PushButton && kind != forms::FieldKind::Signature;
}

// The value a data entry gives a field of this kind. An empty or "Off" state turns buttons off.
forms::FieldValue value_for(const forms::Field& field, const FieldData& data) {
    const std::string first = data.values.empty() ? std::string() : data.values.front();
    switch (field.kind) {
        case forms::FieldKind::CheckBox:
            if (first.empty() || first == "Off") return forms::CheckValue{false};
            return forms::TextValue{first};
        case forms::FieldKind::Radio:
            if (first.empty() || first == "Off") return forms::RadioValue{std::nullopt};
            return forms::TextValue{first};
        case forms::FieldKind::Combo:
        case forms::FieldKind::List:
            return forms::ChoiceValue{data.values};
        default:
            return forms::TextValue{first};
    }
}

Error not_form_data() {
    return Error::message("this file isn't XFDF, FDF, XML or text form data");
}

}  // namespace

DataFormat format_for_file_name(std::string_view file_name) {
    const std::string ext = extension_of(file_name);
    if (ext == "fdf") return DataFormat::Fdf;
    if (ext == "xml") return DataFormat::Xml;
    if (ext == "xdp") return DataFormat::Xdp;
    if (ext == "csv") return DataFormat::Csv;
    if (ext == "txt" || ext == "tab" || ext == "tsv") return DataFormat::Text;
    return DataFormat::Xfdf;
}

std::vector<FieldData> collect_field_data(const cos::Document& document) {
    std::vector<FieldData> out;
    std::set<std::string> seen;
    for (const forms::Field& field : forms::fields(document).fields) {
        if (!holds_value(field.kind) || field.name.empty()) continue;
        if (!seen.insert(field.name).second) continue;
        const bool state =
            field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
        out.push_back({field.name, field.value, state});
    }
    return out;
}

Result<cos::Bytes> export_field_data(const cos::Document& document, DataFormat format,
                                     std::string_view pdf_name) {
    const std::vector<FieldData> fields = collect_field_data(document);
    switch (format) {
        case DataFormat::Xfdf: return write_xfdf(fields, pdf_name);
        case DataFormat::Fdf: return write_fdf(fields, pdf_name);
        case DataFormat::Csv: return write_delimited(fields, ',');
        case DataFormat::Text: return write_delimited(fields, '\t');
        case DataFormat::Xml:
        case DataFormat::Xdp: break;
    }
    const std::optional<cos::Dictionary> form = forms::acro_form(document);
    if (!form || !form->contains_key("XFA")) {
        if (format == DataFormat::Xml) return write_field_values_xml(fields);
        return std::unexpected(Error::message(
            "XDP holds XFA form data; this document is not an XFA form (use .xml, .csv or .txt)"));
    }
    return std::unexpected(Error::message(
        "The XFA data of this form can't be written yet; choose XFDF, FDF, CSV or text"));
}

Result<cos::Bytes> export_comment_data(const cos::Document& document, DataFormat format,
                                       std::string_view pdf_name) {
    if (format == DataFormat::Fdf) return write_fdf_comments(document, pdf_name);
    if (format != DataFormat::Xfdf)
        return std::unexpected(Error::message("comments can only be exported as XFDF or FDF"));
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n<annots>\n";
    out += write_comment_elements(document);
    out += "</annots>\n<f href=\"" + xfdf_escape(pdf_name) + "\"/>\n</xfdf>\n";
    return cos::Bytes(out.begin(), out.end());
}

Result<std::vector<FieldData>> read_field_data(cos::ByteView bytes) {
    const std::string_view xml = xml_text(bytes);
    const cos::ByteView xml_bytes(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    switch (recognise_data(bytes)) {
        case DataKind::Fdf: return read_fdf(bytes);
        case DataKind::Xfdf: return read_xfdf(xml_bytes);
        case DataKind::Xml: return read_field_values_xml(xml_bytes);
        case DataKind::CommaText: return read_delimited(bytes, ',');
        case DataKind::TabText: return read_delimited(bytes, '\t');
    }
    return std::unexpected(not_form_data());
}

Result<std::uint64_t> import_field_data(cos::Document& document,
                                        const std::vector<FieldData>& data) {
    const std::vector<forms::Field> listed = forms::fields(document).fields;
    std::map<std::string_view, const FieldData*> wanted;
    for (const FieldData& entry : data) wanted.emplace(entry.name, &entry);
    forms::NoScripts no_scripts;
    std::set<std::string_view> matched;
    for (const forms::Field& field : listed) {
        if (!holds_value(field.kind)) continue;
        const auto found = wanted.find(field.name);
        if (found == wanted.end()) continue;
        matched.insert(found->first);
        // An unchanged value keeps the appearance the document drew for it: writing it again
        // would redraw it with our fonts, which may lack characters the original showed.
        if (field.value == found->second->values) continue;
        if (auto set = forms::apply_value(document, field, value_for(field, *found->second),
                                          no_scripts);
            !set) {
            return std::unexpected(Error::wrapped(Error::Kind::Form, set.error().to_string()));
        }
    }
    if (matched.empty())
        return std::unexpected(Error::message("nothing in the file matches this document"));
    if (auto recalculated = forms::recalculate(document, no_scripts); !recalculated)
        return std::unexpected(
            Error::wrapped(Error::Kind::Form, recalculated.error().to_string()));
    return matched.size();
}

}  // namespace folionix::engine::exchange
