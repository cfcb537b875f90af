/*
 * Converts values between AcroForm fields and the nodes of the XFA data. For reading,
 * data_field_values settles which template to use and bind_field_values finds each field's data
 * path, looks up the text and converts it to the entry's kind. For writing, field_value_changes
 * makes the opposite conversion and write_field_values passes the result to the datasets writer as
 * one batch. Both directions share the helpers for paths, export values and date formats, so a
 * change to one of these affects both.
 */
#include "xfa/data_binding.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object.hpp"
#include "cos/text_string.hpp"
#include "xfa/data_dates.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/packets.hpp"
#include "xfa/read_template.hpp"

namespace folionix::xfa {
namespace {

// 8 * 1024 * 1024 bytes. The error text in write_picture spells out the 8 separately, so the two
// have to change together.
constexpr std::size_t kMaxPicture = 8'388'608;
constexpr std::size_t kMaxContentType = 64;

std::optional<cos::Dictionary> field_dict(const cos::Document& document, cos::ObjectId id) {
    return dictionary_of(*document.get_object(id.number));
}

// The entry with one reference followed.
cos::SharedObject entry_of(const cos::Document& document, const cos::Dictionary& dict,
                           std::string_view key) {
    // A missing key gives a null object instead of a null pointer, so callers can test for the
    // type they want without a check of their own.
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return cos::share(cos::Object());
    return document.resolve(*value);
}

std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::SharedObject value = entry_of(document, dict, key);
    const cos::String* s = value->as_string();
    if (s == nullptr) return std::nullopt;
    return cos::decode_text_string(s->bytes);
}

// Changes only A to Z and leaves other bytes alone, so UTF-8 text stays intact and the locale
// plays no part.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// With a template the field's expression is translated into a data path, and the data may help to
// find the node. Without one the expression is split as it stands and the data is not used.
std::vector<SomSegment> path_of(const cos::Document& document, const FieldEntry& entry,
                                const Subform* root, const DataElement* data) {
    const std::string som = field_som_or_name(document, entry);
    return root != nullptr ? template_ref_to_data_path(*root, som, data) : split_som(som);
}

// The item value a radio widget stands for, matched by its appearance state or FXOn.
std::string radio_value(const cos::Document& document, cos::ObjectId field, const std::string& v) {
    // If the widget's on state is "1" and its FXOn is "Yes", a v of "1" gives "Yes". When no
    // widget matches, or the matching one has no FXOn, v itself is returned.
    const auto dict = field_dict(document, field);
    if (!dict) return v;
    std::vector<cos::SharedObject> widgets;
    const cos::SharedObject kids = entry_of(document, *dict, "Kids");
    if (const cos::Array* array = kids->as_array())
        for (const cos::Object& kid : *array) widgets.push_back(document.resolve(kid));
    else
        widgets.push_back(document.get_object(field.number));
    for (const cos::SharedObject& widget_object : widgets) {
        const auto widget = dictionary_of(*widget_object);
        if (!widget) continue;
        const auto on = text_entry(document, *widget, "FXOn");
        std::optional<std::string> state;
        // The on state is the first key of the normal appearance dictionary other than Off.
        if (const auto ap = dictionary_of(*entry_of(document, *widget, "AP")))
            if (const auto normal = dictionary_of(*entry_of(document, *ap, "N")))
                for (const cos::DictEntry& e : *normal)
                    if (e.key != "Off") {
                        state = base::to_valid_utf8(e.key);
                        break;
                    }
        if (state == v || on == v) return on.value_or(v);
    }
    return v;
}

}  // namespace

std::string field_som_or_name(const cos::Document& document, const FieldEntry& entry) {
    if (const auto dict = field_dict(document, entry.id))
        if (auto som = text_entry(document, *dict, "FXSom")) return std::move(*som);
    return entry.full_name;
}

// Entries that aren't strings are skipped before positions are counted. Items "Y" and "N" give on
// "Y" and off "N", while "Y" alone gives an empty off value.
std::pair<std::string, std::string> check_export_values(const cos::Document& document,
                                                        cos::ObjectId field) {
    std::vector<std::string> texts;
    if (const auto dict = field_dict(document, field)) {
        const cos::SharedObject items = entry_of(document, *dict, "FXItems");
        if (const cos::Array* array = items->as_array())
            for (const cos::Object& item : *array)
                if (const cos::String* s = item.as_string())
                    texts.push_back(cos::decode_text_string(s->bytes));
    }
    if (texts.empty()) return {"1", ""};
    return {texts[0], texts.size() > 1 ? texts[1] : std::string()};
}

// Follows AA, F and JS and takes the first double-quoted text after the call name. A script of
// AFDate_FormatEx("dd.mm.yyyy") gives dd.mm.yyyy. When any stage is missing there is no format,
// and callers then treat the value as plain text.
std::optional<std::string> field_date_format(const cos::Document& document, cos::ObjectId field) {
    const auto dict = field_dict(document, field);
    if (!dict) return std::nullopt;
    const auto aa = dictionary_of(*entry_of(document, *dict, "AA"));
    if (!aa) return std::nullopt;
    const auto format = dictionary_of(*entry_of(document, *aa, "F"));
    if (!format) return std::nullopt;
    const auto js = text_entry(document, *format, "JS");
    if (!js) return std::nullopt;
    const std::size_t call = js->find("AFDate_FormatEx(");
    if (call == std::string::npos) return std::nullopt;
    const std::size_t open = js->find('"', call);
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = js->find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    return js->substr(open + 1, close - open - 1);
}

// The exact match comes first, so a box whose on value is "0" or "off" can still be turned on by
// it. After the words for off, other text turns the box on only if the on value is blank: "X" is
// on for a blank on value and off for "1".
bool check_state_from_value(std::string_view data, std::string_view on) {
    const std::string_view t = base::trim_white_space(data);
    if (t == on) return true;
    if (t.empty()) return false;
    const std::string lower = lower_ascii(t);
    if (lower == "0" || lower == "no" || lower == "off" || lower == "false") return false;
    return base::trim_white_space(on).empty();
}

std::vector<std::pair<std::string, EntryValue>> data_field_values(
    const cos::Document& document, const Subform* root, const std::vector<FieldEntry>& entries) {
    // Holds the template that root points into, so it has to live until the binding is done. If
    // the template can't be read, root stays null.
    std::optional<Template> own;
    if (root == nullptr)
        if (auto read = read_template(document)) {
            own = std::move(*read);
            root = &own->root;
        }
    return bind_field_values(document, entries, root);
}

// The result can be shorter than the entries: those with no path, no data node or an Unsupported
// value are left out. Results are therefore matched by full name, not by position.
std::vector<std::pair<std::string, EntryValue>> bind_field_values(
    const cos::Document& document, const std::vector<FieldEntry>& entries, const Subform* root) {
    std::vector<std::pair<std::string, EntryValue>> out;
    const auto data = read_template_xml(document);
    if (!data) return out;
    for (const FieldEntry& entry : entries) {
        // An empty path is a field bound to no data: it keeps its own value.
        const std::vector<SomSegment> path = path_of(document, entry, root, &*data);
        if (path.empty()) continue;
        const auto value = data_value_at(*data, path);
        if (!value) continue;
        if (std::holds_alternative<std::string>(entry.value)) {
            // The data's date is turned into the field's display format here, and
            // field_value_changes parses it back with the same format.
            const auto format = field_date_format(document, entry.id);
            out.emplace_back(entry.full_name,
                             format ? format_data_date(*value, *format) : *value);
        } else if (std::holds_alternative<bool>(entry.value)) {
            out.emplace_back(entry.full_name,
                             check_state_from_value(*value, check_export_values(document, entry.id).first));
        } else if (std::holds_alternative<std::optional<std::string>>(entry.value)) {
            // Blank data means that no button is chosen, which is not the same as a choice with an
            // empty name.
            const std::string_view t = base::trim_white_space(*value);
            out.emplace_back(entry.full_name, t.empty() ? std::optional<std::string>()
                                                        : std::optional(std::string(t)));
        }
    }
    return out;
}

std::vector<ValueChange> field_value_changes(const cos::Document& document,
                                             const std::vector<FieldEntry>& entries,
                                             const Subform* root) {
    std::vector<ValueChange> out;
    // Global fields look for their node in the data as it stands.
    const std::optional<DataElement> data =
        root != nullptr ? read_template_xml(document) : std::nullopt;
    for (const FieldEntry& entry : entries) {
        // Has to come before the std::get below, which would throw for this kind.
        if (std::holds_alternative<Unsupported>(entry.value)) continue;
        const std::string som = field_som_or_name(document, entry);
        std::vector<SomSegment> path = path_of(document, entry, root, data ? &*data : nullptr);
        if (path.empty()) continue;
        std::string value;
        if (const auto* text = std::get_if<std::string>(&entry.value)) {
            const auto format = field_date_format(document, entry.id);
            // Text that doesn't parse in the field's date format is written as it was typed.
            const auto date = format ? parse_display_date(*text, *format) : std::nullopt;
            value = date.value_or(*text);
        } else if (const auto* checked = std::get_if<bool>(&entry.value)) {
            const auto [on, off] = check_export_values(document, entry.id);
            value = *checked ? on : off;
        } else {
            // With nothing chosen, or with "Off", value stays empty. The change is still added, so
            // the data node is set to empty text and doesn't keep an old choice.
            const auto& chosen = std::get<std::optional<std::string>>(entry.value);
            if (chosen && !chosen->empty() && *chosen != "Off")
                value = radio_value(document, entry.id, *chosen);
        }
        out.push_back({som, std::move(path), std::move(value), ValueChange::Kind::Set});
    }
    return out;
}

Result<DatasetsReport> write_field_values(cos::Document& document, const Subform* root,
                                          const std::vector<FieldEntry>& entries,
                                          std::optional<cos::ObjectId> earlier) {
    // As in data_field_values, own keeps a template read here alive while root points into it.
    std::optional<Template> own;
    if (root == nullptr)
        if (auto read = read_template(document)) {
            own = std::move(*read);
            root = &own->root;
        }
    std::vector<DataUpdate> updates;
    // The changes are worked out completely from the document as it is before write_datasets
    // starts to modify it.
    updates.push_back(ValueBatch{field_value_changes(document, entries, root)});
    auto report = write_datasets(document, updates, earlier);
    if (!report) return std::unexpected(XfaError::pdf(report.error()));
    return std::move(*report);
}

Result<DatasetsReport> write_picture(cos::Document& document, const std::vector<SomSegment>& path,
                                     std::string_view content_type,
                                     std::span<const std::uint8_t> picture,
                                     std::optional<cos::ObjectId> earlier) {
    if (path.empty())
        return std::unexpected(XfaError::template_unreadable("a picture needs a data path"));
    // Checked before the encoding, which makes four characters of every three bytes.
    if (picture.size() > kMaxPicture)
        return std::unexpected(
            XfaError::message(fmt::format("the picture is larger than {} MB", 8)));
    std::string type;
    // Characters outside the allowed set are dropped, not refused, and only kept ones count
    // towards the limit: "image/png; q=1" becomes "image/pngq1".
    for (const char c : content_type) {
        if (type.size() == kMaxContentType) break;
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '/';
        if (allowed) type += c;
    }
    std::vector<DataUpdate> updates;
    // The value batch is applied before the picture, so Ensure makes the node exist by the time
    // the picture is put into it.
    updates.push_back(ValueBatch{{ValueChange{"", path, "", ValueChange::Kind::Ensure}}});
    updates.push_back(PictureValue{path, std::move(type), base::base64_encode(picture)});
    auto report = write_datasets(document, updates, earlier);
    if (!report) return std::unexpected(XfaError::pdf(report.error()));
    return std::move(*report);
}

}  // namespace folionix::xfa
