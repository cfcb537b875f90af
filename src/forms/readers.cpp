#include "forms/readers.hpp"

#include "base/utf8.hpp"
#include "cos/object_id_set.hpp"
#include "cos/text_string.hpp"

namespace folionix::forms {

namespace {

std::string utf8_with_replacements(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, pos);
        base::append_utf8(out, step.code_point);
        pos += step.length;
    }
    return out;
}

}  // namespace

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    if (const cos::Stream* stream = object.as_stream()) {
        return &stream->dict;
    }
    return nullptr;
}

std::string encode_name(std::string_view bytes) {
    std::string out;
    if (base::is_valid_utf8(bytes)) {
        for (char c : bytes) {
            out += c == '#' ? std::string_view("#23") : std::string_view(&c, 1);
        }
        return out;
    }
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x21 || b > 0x7E || b == '#') {
            out += fmt::format("#{:02X}", b);
        } else {
            out += c;
        }
    }
    return out;
}

std::string decode_name_escapes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 2 < text.size() && base::hex_digit_value(text[i + 1]) >= 0 &&
            base::hex_digit_value(text[i + 2]) >= 0) {
            out += static_cast<char>(base::hex_digit_value(text[i + 1]) * 16 +
                                     base::hex_digit_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> action_script(const cos::Document& document, const cos::Object& action) {
    // An action is a dictionary: a stream's dictionary carries no script, whatever it holds.
    const cos::SharedObject resolved = document.resolve(action);
    const cos::Dictionary* dict = resolved->as_dict();
    const cos::Object* js = dict ? dict->get("JS") : nullptr;
    if (!js) {
        return std::nullopt;
    }
    const cos::SharedObject script = document.resolve(*js);
    if (const cos::String* text = script->as_string()) {
        return cos::decode_text_string(text->bytes);
    }
    if (const cos::Stream* stream = script->as_stream()) {
        auto data = stream->decode(cos::kFullDecodeLimit);
        if (!data) {
            return std::nullopt;
        }
        return utf8_with_replacements(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    }
    return std::nullopt;
}

std::vector<cos::ObjectId> page_refs(const cos::Document& document) {
    std::vector<cos::ObjectId> pages;
    const cos::Object* root = document.trailer.get("Root");
    const auto root_id = root ? root->as_reference() : std::nullopt;
    if (!root_id) {
        return pages;
    }
    const cos::SharedObject catalog = document.get_object(root_id->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const auto pages_id = catalog_dict ? catalog_dict->get_reference("Pages") : std::nullopt;
    if (!pages_id) {
        return pages;
    }
    cos::ObjectIdSet visited;
    std::vector<cos::ObjectId> stack{*pages_id};
    while (!stack.empty()) {
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        if (visited.size() > kMaxPageTreeIds || !visited.insert(id).second) {
            continue;
        }
        // A page-tree node is a dictionary; a stream is skipped with whatever it lists.
        const cos::SharedObject node = document.get_object(id.number);
        const cos::Dictionary* dict = node->as_dict();
        if (!dict) {
            continue;
        }
        const cos::Object* kids = dict->get("Kids");
        if (!kids || dict->get_name("Type") == "Page") {
            pages.push_back(id);
            continue;
        }
        const cos::SharedObject kid_list = document.resolve(*kids);
        if (const cos::Array* array = kid_list->as_array()) {
            for (auto it = array->rbegin(); it != array->rend(); ++it) {
                if (const auto kid = it->as_reference()) {
                    stack.push_back(*kid);
                }
            }
        }
    }
    return pages;
}

namespace {

// The catalog's AcroForm object, resolved; null where there is none.
cos::SharedObject acro_form_object(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    const auto root_id = root ? root->as_reference() : std::nullopt;
    if (!root_id) {
        return nullptr;
    }
    const cos::SharedObject catalog = document.get_object(root_id->number);
    const cos::Dictionary* catalog_dict = catalog->as_dict();
    const cos::Object* form = catalog_dict ? catalog_dict->get("AcroForm") : nullptr;
    if (!form) {
        return nullptr;
    }
    return document.resolve(*form);
}

}  // namespace

std::optional<cos::Dictionary> acro_form(const cos::Document& document) {
    const cos::SharedObject resolved = acro_form_object(document);
    if (const cos::Dictionary* dict = resolved ? resolved->as_dict() : nullptr) {
        return *dict;
    }
    return std::nullopt;
}

std::optional<cos::Dictionary> acro_form_dictionary(const cos::Document& document,
                                                    std::string_view key) {
    const cos::SharedObject resolved = acro_form_object(document);
    const cos::Dictionary* dict = resolved ? resolved->as_dict() : nullptr;
    const cos::Object* entry = dict ? dict->get(key) : nullptr;
    return entry ? document.resolve_dict(*entry) : std::nullopt;
}

}  // namespace folionix::forms
