// The field values of an FDF file: /FDF << /F (file) /Fields [...] >>, partial names nested
// through /Kids.
#include <fmt/format.h>

#include <set>
#include <string_view>

#include "cos/text_string.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/field_tree.hpp"
#include "forms/readers.hpp"

namespace folionix::engine::exchange {
namespace {

cos::Object fdf_value(const FieldData& data) {
    const auto one = [&](const std::string& text) -> cos::Object {
        // States travel in their text form ("#23" for "#"); the file holds the name's bytes.
        if (data.is_state) return cos::Object::name(forms::decode_name_escapes(text));
        return cos::Object(cos::text_string(text));
    };
    if (data.values.size() == 1) return one(data.values.front());
    cos::Array values;
    for (const std::string& text : data.values) values.push_back(one(text));
    return values;
}

cos::Dictionary fdf_field(const FieldNode& node) {
    cos::Dictionary dict;
    dict.set("T", cos::Object(cos::text_string(node.part)));
    if (node.data != nullptr && !node.data->values.empty()) dict.set("V", fdf_value(*node.data));
    if (!node.children.empty()) {
        cos::Array kids;
        for (const auto& child : node.children) kids.push_back(fdf_field(*child));
        dict.set("Kids", std::move(kids));
    }
    return dict;
}

struct FieldWalk {
    const FdfFile& file;
    std::vector<FieldData> out;
    // Each field object is entered once, so kids that point back up or repeat themselves
    // cannot multiply the walk.
    std::set<cos::ObjectId> entered;
    std::optional<Error> failed;

    void value_texts(const cos::Object& value, FieldData& data) {
        if (const auto name = value.as_name()) {
            data.values.push_back(forms::encode_name(*name));
            data.is_state = true;
        } else if (const cos::String* text = value.as_string()) {
            data.values.push_back(cos::decode_text_string(text->bytes));
        }
    }

    void walk(const cos::Object& entry, const std::string& prefix, std::size_t depth) {
        if (failed) return;
        if (depth > kMaxFieldDepth || out.size() >= kMaxDataFields) {
            failed = fdf_unreadable("its fields are nested too deeply or are too many");
            return;
        }
        if (const auto ref = entry.as_reference(); ref && !entered.insert(*ref).second) return;
        const cos::Object* object = fdf_resolved(file, &entry);
        const cos::Dictionary* dict = object ? object->as_dict() : nullptr;
        if (dict == nullptr) return;
        std::string name = prefix;
        if (const cos::Object* t = fdf_resolved(file, dict->get("T")); t && t->as_string()) {
            const std::string part = cos::decode_text_string(t->as_string()->bytes);
            name = prefix.empty() ? part : prefix + "." + part;
        }
        if (const cos::Object* v = fdf_resolved(file, dict->get("V")); v && !name.empty()) {
            FieldData data{name, {}, false};
            if (const cos::Array* many = v->as_array()) {
                for (const cos::Object& item : *many)
                    if (const cos::Object* one = fdf_resolved(file, &item)) value_texts(*one, data);
            } else {
                value_texts(*v, data);
            }
            out.push_back(std::move(data));
        }
        if (const cos::Object* kids = fdf_resolved(file, dict->get("Kids")); kids && kids->as_array())
            for (const cos::Object& kid : *kids->as_array()) walk(kid, name, depth + 1);
    }
};

}  // namespace

cos::Bytes write_fdf(const std::vector<FieldData>& fields, std::string_view pdf_name) {
    const FieldNode tree = field_tree(fields);
    cos::Array entries;
    for (const auto& child : tree.children) entries.push_back(fdf_field(*child));
    cos::Dictionary fdf;
    fdf.set("Fields", std::move(entries));
    if (!pdf_name.empty()) fdf.set("F", cos::Object(cos::text_string(pdf_name)));
    return assemble_fdf(std::move(fdf), {});
}

Result<std::vector<FieldData>> read_fdf(cos::ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 1024));
    if (text.find("%FDF-") == std::string_view::npos)
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    const FdfFile file = scan_fdf(bytes);
    const cos::Dictionary* fdf = fdf_dictionary(file);
    if (fdf == nullptr) return std::unexpected(fdf_unreadable("it has no /FDF dictionary"));
    FieldWalk walk{file, {}, {}, std::nullopt};
    if (const cos::Object* fields = fdf_resolved(file, fdf->get("Fields"));
        fields && fields->as_array()) {
        for (const cos::Object& entry : *fields->as_array()) walk.walk(entry, "", 0);
    }
    if (walk.failed) return std::unexpected(*walk.failed);
    return std::move(walk.out);
}

}  // namespace folionix::engine::exchange
