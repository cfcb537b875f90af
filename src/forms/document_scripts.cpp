/*
 * Reads and edits the scripts in the JavaScript name tree of the document catalog. Both entry
 * points go from the trailer's Root reference to the catalog, its Names dictionary and the
 * JavaScript entry there. Reading walks nested nodes and treats anything missing as no scripts,
 * while writing handles only a tree without kids and rebuilds it as one sorted list.
 */
#include "forms/document_scripts.hpp"

#include <algorithm>
#include <unordered_set>

#include "cos/text_string.hpp"
#include "forms/author/field_actions.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// The catalog's Names dictionary, resolved; none when anything on the way is missing.
std::optional<cos::Dictionary> names_dictionary(const cos::Document& document,
                                                const cos::Dictionary& catalog) {
    const cos::Object* names = catalog.get("Names");
    return names ? document.resolve_dict(*names) : std::nullopt;
}

// The sort key of a pair: a direct String's text; any other key sorts as the empty text.
std::string key_text(const cos::Object& key) {
    const cos::String* s = key.as_string();
    return s ? cos::decode_text_string(s->bytes) : std::string();
}

}  // namespace

std::vector<DocumentScript> document_scripts(const cos::Document& document) {
    std::vector<DocumentScript> scripts;
    const cos::Object* root = document.trailer.get("Root");
    const auto root_id = root ? root->as_reference() : std::nullopt;
    if (!root_id) {
        return scripts;
    }
    const cos::SharedObject catalog = document.get_object(root_id->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const auto names = catalog_dict ? names_dictionary(document, *catalog_dict) : std::nullopt;
    const cos::Object* tree = names ? names->get("JavaScript") : nullptr;
    if (!tree) {
        return scripts;
    }

    // An explicit stack keeps deep nesting off the call stack. The order in which nodes are
    // visited does not matter, as the result is sorted at the end.
    std::vector<cos::Object> stack{tree->clone()};
    std::unordered_set<cos::ObjectId> visited;
    std::size_t counted = 0;
    while (!stack.empty()) {
        const cos::Object element = std::move(stack.back());
        stack.pop_back();
        // Only references can lead back to a node already seen; skipping repeats ends cycles and
        // keeps a shared node from giving its scripts twice.
        if (const auto id = element.as_reference(); id && !visited.insert(*id).second) {
            continue;
        }
        // Reaching the limit ends the walk but is no error: the scripts found so far are still
        // sorted and returned.
        if (++counted > kMaxScriptTreeNodes) {
            break;
        }
        const cos::SharedObject node = document.resolve(element);
        const cos::Dictionary* dict = dictionary_of(*node);
        if (!dict) {
            continue;
        }
        if (const cos::Object* kids = dict->get("Kids")) {
            const cos::SharedObject kid_list = document.resolve(*kids);
            if (const cos::Array* array = kid_list->as_array()) {
                stack.insert(stack.end(), array->begin(), array->end());
            }
        }
        if (const cos::Object* pairs_entry = dict->get("Names")) {
            const cos::SharedObject pairs = document.resolve(*pairs_entry);
            if (const cos::Array* array = pairs->as_array()) {
                // Keys and values alternate, so a last key without a value is ignored.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::SharedObject key = document.resolve((*array)[i]);
                    const cos::String* name = key->as_string();
                    auto script = action_script(document, (*array)[i + 1]);
                    // A pair counts only if its key is a string and its value yields a script;
                    // otherwise it is skipped and the rest are still read.
                    if (name && script) {
                        scripts.push_back(DocumentScript{cos::decode_text_string(name->bytes),
                                                         std::move(*script)});
                    }
                }
            }
        }
    }
    // Comparing the script after the name gives entries of the same name a fixed order, whatever
    // the layout of the tree.
    std::stable_sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) {
        return std::tie(a.name, a.script) < std::tie(b.name, b.script);
    });
    return scripts;
}

// Sets, replaces or, when script is empty (no value), removes the script of that name. It fails
// when the trailer has no Root reference, when the tree has kids, or when the catalog is not a
// dictionary.
Result<void> set_document_script(cos::Document& document, std::string_view name,
                                 const std::optional<std::string>& script) {
    const cos::Object* root = document.trailer.get("Root");
    const auto root_id = root ? root->as_reference() : std::nullopt;
    if (!root_id) {
        return std::unexpected(FormError::no_fields());
    }
    cos::Dictionary catalog_copy;
    {
        const cos::SharedObject catalog = document.get_object(root_id->number);
        if (const cos::Dictionary* dict = dictionary_of(*catalog)) {
            catalog_copy = *dict;
        }
    }
    // Working from a copy of the Names dictionary keeps its other entries; a document without one
    // starts from an empty dictionary.
    cos::Dictionary names = names_dictionary(document, catalog_copy).value_or(cos::Dictionary{});
    std::optional<cos::Dictionary> old_root;
    if (const cos::Object* tree = names.get("JavaScript")) {
        old_root = document.resolve_dict(*tree);
    }
    // The tree is written back below as a single list, which would lose whatever the kids hold.
    if (old_root && old_root->contains_key("Kids")) {
        return std::unexpected(FormError::message(
            "the document's JavaScript name tree has kids; edit it with a full editor"));
    }

    cos::Array elements;
    if (old_root) {
        if (const cos::Object* pairs = old_root->get("Names")) {
            const cos::SharedObject resolved = document.resolve(*pairs);
            if (const cos::Array* array = resolved->as_array()) {
                // Copied so that the pairs can be moved out below without touching the shared
                // object.
                elements = *array;
            }
        }
    }
    std::vector<std::pair<cos::Object, cos::Object>> pairs;
    for (std::size_t i = 0; i + 1 < elements.size(); i += 2) {
        const cos::SharedObject key = document.resolve(elements[i]);
        const cos::String* key_string = key->as_string();
        // Names are compared as decoded text, so the same name stored in another string encoding
        // still matches. Each match is left out, which also clears duplicates before the new pair
        // is added.
        if (key_string && cos::decode_text_string(key_string->bytes) == name) {
            continue;
        }
        pairs.emplace_back(std::move(elements[i]), std::move(elements[i + 1]));
    }
    if (script) {
        pairs.emplace_back(cos::text_string(name), new_javascript_action(document, *script));
    }
    // A name tree keeps its keys in order for lookup, so the pair appended at the end has to be
    // moved to its place.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return key_text(a.first) < key_text(b.first);
    });

    cos::Array flat;
    for (auto& [key, value] : pairs) {
        flat.push_back(std::move(key));
        flat.push_back(std::move(value));
    }
    // Replaces the former root with one that has only the Names list; after the last script is
    // removed, that list is empty.
    dict_set(names, "JavaScript", cos::Dictionary{{"Names", std::move(flat)}});

    const cos::SharedObject catalog = document.get_object(root_id->number);
    if (!dictionary_of(*catalog)) {
        return std::unexpected(FormError(cos::Error::not_dictionary(*root_id)));
    }
    cos::Object changed = catalog->clone();
    // Relies on the check above: an object that passed it and is not a dictionary is taken to be a
    // stream, whose dictionary is changed instead.
    cos::Dictionary* changed_dict =
        changed.as_dict() ? changed.as_dict() : &changed.as_stream()->dict;
    // The Names dictionary is stored directly in the catalog, even if it was a reference before.
    dict_set(*changed_dict, "Names", std::move(names));
    set_object(document, *root_id, std::move(changed));
    return {};
}

}  // namespace folionix::forms
