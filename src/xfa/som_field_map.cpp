/*
 * Walks the AcroForm field tree from the Fields array down through Kids, joins the partial names
 * in T with dots, and files each full name under the node's FXSom string. The map and the set of
 * entered ids are shared by the whole recursion, so they span all root fields. Only references are
 * followed, as the set is keyed by object id. A missing or wrongly typed entry ends its branch, or
 * leaves the map empty when it is the form or its Fields.
 */
#include "xfa/som_field_map.hpp"

#include <set>

#include "cos/text_string.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::xfa {
namespace {

struct Walk {
    const cos::Document& document;
    std::unordered_map<std::string, std::string>& map;
    std::set<std::pair<std::uint32_t, std::uint16_t>> entered;
};

std::optional<std::string> string_entry(const cos::Document& document, const cos::Dictionary& dict,
                                        std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::String* text = resolved->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

void collect_som_fields(Walk& walk, cos::ObjectId id, const std::string& parent, unsigned depth) {
    // Checked on entry only, so the map can end at 100,001 entries; loops already running go on,
    // but their calls return at once.
    if (depth > 64 || walk.map.size() > 100'000)
        return;
    // The first path to an id settles its full name; a later one through another parent is
    // ignored.
    if (!walk.entered.insert({id.number, id.generation}).second)
        return;
    const cos::SharedObject node = walk.document.get_object(id.number);
    const cos::Dictionary* dict = dict_or_stream_dict(*node);
    if (dict == nullptr)
        return;
    const auto own = string_entry(walk.document, *dict, "T");
    std::string full = parent;
    // Parent "form1" and T "city" give "form1.city"; a node without T hands its parent's name on
    // to its kids.
    if (own)
        full = parent.empty() ? *own : parent + "." + *own;
    if (own) {
        if (auto som = string_entry(walk.document, *dict, "FXSom"))
            walk.map.insert_or_assign(std::move(*som), full);
    }
    const cos::Object* kids = dict->get("Kids");
    if (kids == nullptr)
        return;
    const cos::SharedObject list = walk.document.resolve(*kids);
    if (const cos::Array* array = list->as_array()) {
        for (const cos::Object& kid : *array)
            if (const auto ref = kid.as_reference())
                collect_som_fields(walk, *ref, full, depth + 1);
    }
}

}  // namespace

std::unordered_map<std::string, std::string> som_field_map(const cos::Document& document) {
    std::unordered_map<std::string, std::string> map;
    const auto form = read_acroform(document);
    if (!form)
        return map;
    const cos::Object* fields = form->entries.get("Fields");
    if (fields == nullptr)
        return map;
    const cos::SharedObject list = document.resolve(*fields);
    const cos::Array* array = list->as_array();
    if (array == nullptr)
        return map;
    Walk walk{document, map, {}};
    for (const cos::Object& element : *array)
        if (const auto ref = element.as_reference())
            collect_som_fields(walk, *ref, std::string(), 0);
    return map;
}

}  // namespace folionix::xfa
