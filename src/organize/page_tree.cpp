#include "organize/page_tree.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

namespace {

using Inherited = std::vector<std::pair<std::string, cos::Object>>;

void extend_inherited(Inherited& inherited, const cos::Dictionary& node) {
    for (std::string_view key : INHERITABLE_KEYS) {
        const cos::Object* value = node.get(key);
        if (!value)
            continue;
        auto it = std::find_if(inherited.begin(), inherited.end(),
                               [&](const auto& pair) { return pair.first == key; });
        if (it != inherited.end()) {
            it->second = value->clone();
        } else {
            inherited.emplace_back(std::string(key), value->clone());
        }
    }
}

bool is_inner_node(const cos::Dictionary& node) {
    if (node.get_name("Type") == std::optional<std::string_view>("Pages"))
        return true;
    if (node.contains_key("Kids")) {
        return node.get_name("Type") != std::optional<std::string_view>("Page");
    }
    return false;
}

}  // namespace

const cos::Object* PageEntry::find(std::string_view key) const {
    for (const auto& [k, v] : inherited) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

Result<cos::ObjectId> page_tree_root(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::SharedObject catalog = document.get_object(root->as_reference()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (!dict)
        return std::unexpected(Error::no_page_tree());
    const cos::Object* pages = dict->get("Pages");
    if (!pages || !pages->as_reference())
        return std::unexpected(Error::no_page_tree());
    return *pages->as_reference();
}

Result<std::vector<PageEntry>> collect_page_ids(const cos::Document& document) {
    const cos::ObjectId root = FOLIONIX_TRY(page_tree_root(document));
    std::vector<PageEntry> pages;
    ObjectIdSet visited;
    std::vector<PageEntry> stack{PageEntry{root, {}}};
    while (!stack.empty()) {
        PageEntry item = std::move(stack.back());
        stack.pop_back();
        if (!visited.insert(item.id).second || visited.size() > MAX_PAGE_TREE_NODES)
            continue;
        const cos::SharedObject node = document.get_object(item.id.number);
        const cos::Dictionary* dict = dictionary_of(*node);
        if (!dict)
            continue;
        extend_inherited(item.inherited, *dict);
        if (!is_inner_node(*dict)) {
            pages.push_back(std::move(item));
            continue;
        }
        const cos::Object* kids_value = dict->get("Kids");
        if (!kids_value)
            continue;
        const cos::SharedObject kids = document.resolve(*kids_value);
        const cos::Array* array = kids->as_array();
        if (!array)
            continue;
        // Pushed last to first so that the first kid is popped next: document order.
        for (auto it = array->rbegin(); it != array->rend(); ++it) {
            if (auto id = it->as_reference())
                stack.push_back(PageEntry{*id, item.inherited});
        }
    }
    return pages;
}

Result<std::uint64_t> page_count(const cos::Document& document) {
    return FOLIONIX_TRY(collect_page_ids(document)).size();
}

Result<void> write_page_tree(cos::Document& document, const std::vector<PageEntry>& pages) {
    const cos::ObjectId root = FOLIONIX_TRY(page_tree_root(document));
    cos::Array kids;
    kids.reserve(pages.size());
    for (const PageEntry& page : pages) {
        cos::Object object = document.get_object(page.id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(page.id));
        for (std::string_view key : INHERITABLE_KEYS) {
            const cos::Object* value = page.find(key);
            if (!dict->contains_key(key) && value)
                dict->set(key, value->clone());
        }
        dict->set("Parent", root);
        set_object(document, page.id.number, page.id.generation, std::move(object));
        kids.emplace_back(page.id);
    }
    cos::Object object = document.get_object(root.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(root));
    dict->set("Type", cos::Object::name("Pages"));
    dict->set("Kids", std::move(kids));
    dict->set("Count", static_cast<std::int64_t>(pages.size()));
    for (std::string_view key : {"Resources", "MediaBox", "CropBox", "Rotate", "Parent"}) {
        dict->remove(key);
    }
    set_object(document, root.number, root.generation, std::move(object));
    return {};
}

std::uint32_t rotation_degrees(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    const std::int64_t degrees = resolved->as_whole_number().value_or(0);
    std::int64_t rest = degrees % 360;
    if (rest < 0)
        rest += 360;
    return static_cast<std::uint32_t>(rest);
}

Result<std::uint32_t> page_rotation(const cos::Document& document, std::uint64_t position) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    if (position >= pages.size())
        return std::unexpected(Error::page_out_of_range(position));
    const cos::Object* rotate = pages[position].find("Rotate");
    return rotate ? rotation_degrees(document, *rotate) : 0;
}

std::optional<cos::ObjectId> destination_page_id(const cos::Document& document,
                                                 const cos::Object& destination) {
    cos::SharedObject examined = document.resolve(destination);
    if (const cos::Dictionary* dict = dictionary_of(*examined)) {
        const cos::Object* d = dict->get("D");
        if (!d)
            return std::nullopt;
        examined = document.resolve(*d);
    }
    const cos::Array* array = examined->as_array();
    if (!array || array->empty())
        return std::nullopt;
    return array->front().as_reference();
}

bool destination_targets_pages(const cos::Document& document, const cos::Object& destination,
                               const std::vector<cos::ObjectId>& pages) {
    const auto target = destination_page_id(document, destination);
    return target && std::find(pages.begin(), pages.end(), *target) != pages.end();
}

Result<void> check_positions(const std::vector<PageEntry>& pages,
                             const std::vector<std::uint64_t>& positions) {
    for (const std::uint64_t position : positions) {
        if (position < pages.size())
            continue;
        if (pages.empty())
            return std::unexpected(Error::invalid(
                "the document's page tree lists no pages: the file is damaged"));
        return std::unexpected(Error::page_out_of_range(position));
    }
    return {};
}

std::vector<std::uint64_t> sorted_positions(std::vector<std::uint64_t> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

}  // namespace folionix::organize
