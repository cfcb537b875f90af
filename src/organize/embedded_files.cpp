#include "organize/embedded_files.hpp"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "base/try.hpp"
#include "organize/import_context.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::import {

namespace {

// " (n)" in the key's own encoding: ASCII bytes after a UTF-16BE key would make it undecodable,
// so such a key gets the suffix in UTF-16BE too.
std::string suffix_in_key_encoding(const std::string& key, std::uint64_t n) {
    const std::string suffix = fmt::format(" ({})", n);
    if (!key.starts_with("\xFE\xFF"))
        return suffix;
    std::string wide;
    for (const char ch : suffix) {
        wide.push_back('\0');
        wide.push_back(ch);
    }
    return wide;
}

// `read` holds every node loaded so far: a node named in several Kids arrays, or a loop, is read
// once, so a crafted tree cannot multiply the work. The depth limit bounds the recursion.
void read_tree_node(const cos::Document& source, const cos::Object& node, std::uint8_t depth,
                    cos::ObjectIdSet& read, std::vector<NameTreeEntry>& out) {
    if (depth > MAX_NAME_TREE_DEPTH)
        return;
    if (auto id = node.as_reference(); id && !read.insert(*id).second)
        return;
    const cos::SharedObject resolved = source.resolve(node);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict)
        return;
    if (const cos::Object* names_value = dict->get("Names")) {
        const cos::SharedObject names = source.resolve(*names_value);
        if (const cos::Array* array = names->as_array()) {
            for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                const cos::SharedObject key = source.resolve((*array)[i]);
                if (const cos::String* text = key->as_string())
                    out.push_back(NameTreeEntry{text->bytes, (*array)[i + 1]});
            }
        }
    }
    if (const cos::Object* kids_value = dict->get("Kids")) {
        const cos::SharedObject kids = source.resolve(*kids_value);
        if (const cos::Array* array = kids->as_array()) {
            for (const cos::Object& kid : *array)
                read_tree_node(source, kid, static_cast<std::uint8_t>(depth + 1), read, out);
        }
    }
}

}  // namespace

void read_name_tree(const cos::Document& source, const cos::Object& node, std::uint8_t depth,
                    std::vector<NameTreeEntry>& out) {
    cos::ObjectIdSet read;
    read_tree_node(source, node, depth, read, out);
}

Result<void> collect_embedded_files(cos::Document& target,
                                    std::shared_ptr<const cos::Document> source,
                                    std::vector<NameTreeEntry>& accumulator) {
    const cos::Object* root = source->trailer.get("Root");
    if (!root || !root->as_reference())
        return {};
    const cos::SharedObject catalog_object = source->get_object(root->as_reference()->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    const cos::Object* names_value = catalog ? catalog->get("Names") : nullptr;
    if (!names_value)
        return {};
    const cos::SharedObject names = source->resolve(*names_value);
    const cos::Dictionary* names_dict = dictionary_of(*names);
    const cos::Object* tree = names_dict ? names_dict->get("EmbeddedFiles") : nullptr;
    if (!tree)
        return {};
    std::vector<NameTreeEntry> pairs;
    read_name_tree(*source, *tree, 0, pairs);
    ImportContext context(source);
    for (NameTreeEntry& pair : pairs) {
        cos::Object copy = FOLIONIX_TRY(remap_object(context, target, pair.value));
        accumulator.push_back(NameTreeEntry{std::move(pair.key), std::move(copy)});
    }
    return {};
}

Result<void> write_embedded_files(cos::Document& target, std::vector<NameTreeEntry> entries) {
    if (entries.empty())
        return {};
    std::unordered_set<std::string> given;
    for (NameTreeEntry& entry : entries) {
        if (given.contains(entry.key)) {
            std::string candidate;
            for (std::uint64_t n = 2;; ++n) {
                candidate = entry.key + suffix_in_key_encoding(entry.key, n);
                if (!given.contains(candidate))
                    break;
            }
            entry.key = std::move(candidate);
        }
        given.insert(entry.key);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NameTreeEntry& a, const NameTreeEntry& b) { return a.key < b.key; });
    cos::Array names;
    names.reserve(entries.size() * 2);
    for (NameTreeEntry& entry : entries) {
        names.push_back(cos::Object::string(entry.key));
        names.push_back(std::move(entry.value));
    }
    const std::uint32_t leaf =
        add_dictionary_object(target, cos::Dictionary{{"Names", std::move(names)}});
    const cos::Object* root = target.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();
    cos::Object catalog = target.get_object(catalog_id.number)->clone();
    cos::Dictionary* dict = dictionary_of(catalog);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    // A direct /Names keeps its other trees; anything else (a new document has none) is replaced.
    cos::Dictionary names_dict;
    if (const cos::Object* existing = dict->get("Names"); existing && existing->as_dict())
        names_dict = *existing->as_dict();
    names_dict.set("EmbeddedFiles", cos::ObjectId{leaf, 0});
    dict->set("Names", std::move(names_dict));
    set_object(target, catalog_id.number, catalog_id.generation, std::move(catalog));
    return {};
}

}  // namespace folionix::organize::import
