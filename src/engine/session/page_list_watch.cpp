#include "engine/session/page_list_watch.hpp"

#include <algorithm>
#include <array>
#include <future>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/document/page_list.hpp"
#include "pages/page.hpp"

namespace folionix::engine {
namespace {

// Past this many objects below /PageLabels the list is always read anew.
constexpr std::size_t kWatchMaxLabelObjects = 100'000;

// From this many pages the watch is made on a thread beside the page records: below it, starting
// the thread costs about what it saves.
constexpr std::size_t kWatchBesideFrom = 1024;

using WatchNumbers = std::vector<std::uint32_t>;
using WatchPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

void watch_sort_unique(WatchNumbers& numbers) {
    std::ranges::sort(numbers);
    numbers.erase(std::ranges::unique(numbers).begin(), numbers.end());
}

// Adds `more` to the sorted `numbers` in place: an edit adds a few to tens of thousands.
void watch_merge(WatchNumbers& numbers, const WatchNumbers& more) {
    for (const std::uint32_t number : more) {
        const auto at = std::ranges::lower_bound(numbers, number);
        if (at == numbers.end() || *at != number)
            numbers.insert(at, number);
    }
}

bool watch_listed(const WatchNumbers& sorted, std::uint32_t number) {
    return std::ranges::binary_search(sorted, number);
}

// Sorts by number keeping the first pair given for each; false when a number came more than once.
bool watch_sort_first_wins(WatchPairs& pairs) {
    std::ranges::stable_sort(pairs, {}, &WatchPairs::value_type::first);
    const auto repeated = std::ranges::unique(pairs, {}, &WatchPairs::value_type::first);
    const bool each_once = repeated.begin() == pairs.end();
    pairs.erase(repeated.begin(), pairs.end());
    return each_once;
}

const std::uint32_t* watch_find(const WatchPairs& sorted, std::uint32_t number) {
    const auto it = std::ranges::lower_bound(sorted, number, {}, &WatchPairs::value_type::first);
    return it != sorted.end() && it->first == number ? &it->second : nullptr;
}

const cos::Dictionary* watch_dict_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    const cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

// Adds the references in `value`, and those one level inside it when it is an array (unsorted:
// the caller sorts once it has added all).
void watch_add_references(const cos::Object& value, WatchNumbers& into) {
    if (const auto id = value.as_reference()) {
        into.push_back(id->number);
        return;
    }
    if (const cos::Array* array = value.as_array())
        for (const cos::Object& item : *array)
            if (const auto id = item.as_reference())
                into.push_back(id->number);
}

// The references in the entries the page list reads of a page or node, directly or inherited.
void watch_add_listed(const cos::Dictionary& dict, WatchNumbers& into) {
    for (std::string_view key : pages::kPageBoxKeys)
        if (const cos::Object* value = dict.get(key))
            watch_add_references(*value, into);
}

// Every object reachable from the label tree; false when there are too many to follow.
bool watch_add_label_tree(const cos::Document& document, const cos::Object& labels,
                          WatchNumbers& into) {
    std::vector<const cos::Object*> pending{&labels};
    std::vector<cos::SharedObject> held;  // keeps loaded objects alive while their parts wait
    std::unordered_set<std::uint32_t> known(into.begin(), into.end());
    std::size_t seen = 0;
    while (!pending.empty()) {
        const cos::Object* value = pending.back();
        pending.pop_back();
        if (const auto id = value->as_reference()) {
            if (!known.insert(id->number).second)
                continue;
            if (++seen > kWatchMaxLabelObjects)
                return false;
            into.push_back(id->number);
            held.push_back(document.get_object(id->number));
            pending.push_back(held.back().get());
        } else if (const cos::Array* array = value->as_array()) {
            for (const cos::Object& item : *array)
                pending.push_back(&item);
        } else if (const cos::Dictionary* dict = watch_dict_of(*value)) {
            for (const auto& entry : *dict)
                pending.push_back(&entry.value);
        }
    }
    return true;
}

bool watch_is_tree_dict(const cos::Object& object) {
    const cos::Dictionary* dict = watch_dict_of(object);
    const cos::Object* type = dict ? dict->get("Type") : nullptr;
    return type && (type->is_name("Page") || type->is_name("Pages"));
}

}  // namespace

void PageListWatch::clear() {
    stamp_.reset();
    watched_.clear();
    listed_ = 0;
    index_of_.clear();
    walk_parent_.clear();
    node_parent_.clear();
    pages_alone_ = false;
}

void PageListWatch::refresh(const cos::Document& document, std::vector<PageInfo>& pages) {
    std::vector<std::uint32_t> changed_pages;
    const Verdict verdict =
        pages.size() == listed_ ? compare(document, changed_pages) : Verdict::Reread;
    if (verdict == Verdict::Pages && update_pages(document, changed_pages, pages)) {
        stamp_ = document.stamp();
    } else if (verdict != Verdict::Same) {
        clear();
        const std::vector<pages::Page> read = pages::catalog_page_boxes(document);
        // The records and the watch both only read the pages just read; for a large file each
        // takes milliseconds that a first page waits for, so the watch is made beside them.
        std::future<void> watching;
        if (read.size() >= kWatchBesideFrom) {
            try {
                watching = std::async(std::launch::async, [&] { watch(document, read); });
            } catch (const std::system_error&) {
                // No thread to be had: made after the records.
            }
        }
        pages = page_list(document, read);
        listed_ = pages.size();
        if (watching.valid())
            watching.get();
        else
            watch(document, read);
    }
}

void PageListWatch::watch(const cos::Document& document, const std::vector<pages::Page>& read) {
    const auto root = document.trailer.get_reference("Root");
    if (!root)
        return;  // nothing to watch: read anew every time
    watched_.push_back(root->number);
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* catalog_dict = watch_dict_of(*catalog);
    const auto tree = catalog_dict ? catalog_dict->get_reference("Pages") : std::nullopt;
    if (const cos::Object* labels = catalog_dict ? catalog_dict->get("PageLabels") : nullptr)
        if (!watch_add_label_tree(document, *labels, watched_))
            return;
    index_of_.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::uint32_t number = read[i].id.number;
        watched_.push_back(number);
        // Inherited entries are copied into the page's dictionary, so their references count too.
        watch_add_listed(read[i].dict, watched_);
        index_of_.emplace_back(number, static_cast<std::uint32_t>(i));
    }
    pages_alone_ = watch_sort_first_wins(index_of_);
    if (tree)
        watch_tree(document, tree->number);
    watch_sort_unique(watched_);
    watched_.shrink_to_fit();
    stamp_ = document.stamp();
}

// The nodes as the page walk meets them, from the root down, with the node above each node and
// page. Pages are known by number and not loaded again.
void PageListWatch::watch_tree(const cos::Document& document, std::uint32_t root) {
    std::vector<std::uint32_t> pending{root};
    std::unordered_map<std::uint32_t, std::uint32_t> node_parent{{root, 0}};
    watched_.push_back(root);
    while (!pending.empty() && node_parent.size() < pages::kMaxPageTreeNodes) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        const cos::SharedObject node = document.get_object(number);
        const cos::Dictionary* dict = watch_dict_of(*node);
        if (!dict)
            continue;
        watch_add_listed(*dict, watched_);
        const cos::Object* kids = dict->get("Kids");
        cos::SharedObject listed;
        if (const auto id = kids ? kids->as_reference() : std::nullopt) {
            listed = document.get_object(id->number);
            kids = listed.get();
        }
        const cos::Array* array = kids ? kids->as_array() : nullptr;
        if (!array)
            continue;
        for (const cos::Object& kid : *array) {
            const auto id = kid.as_reference();
            if (!id)
                continue;
            watched_.push_back(id->number);
            if (watch_find(index_of_, id->number)) {
                walk_parent_.emplace_back(id->number, number);
            } else if (node_parent.emplace(id->number, number).second) {
                pending.push_back(id->number);
            }
        }
    }
    if (!pending.empty())
        pages_alone_ = false;
    // A page listed twice, or under a node that is not its /Parent, is left to a full reading.
    if (!watch_sort_first_wins(walk_parent_))
        pages_alone_ = false;
    walk_parent_.shrink_to_fit();
    node_parent_.assign(node_parent.begin(), node_parent.end());
    std::ranges::sort(node_parent_);
}

// Page dictionaries that changed while nothing else the list was read from did: their entries
// are made again from the new dictionaries and what the (unchanged) nodes above them hand down.
bool PageListWatch::update_pages(const cos::Document& document,
                                 const std::vector<std::uint32_t>& numbers,
                                 std::vector<PageInfo>& pages) {
    constexpr std::array<std::string_view, 3> inherited{"MediaBox", "CropBox", "Rotate"};
    for (const std::uint32_t number : numbers) {
        const std::uint32_t* index = watch_find(index_of_, number);
        const std::uint32_t* parent = watch_find(walk_parent_, number);
        if (!index || !parent)
            return false;
        const cos::SharedObject object = document.get_object(number);
        const cos::Dictionary* dict = watch_dict_of(*object);
        const cos::Object* type = dict ? dict->get("Type") : nullptr;
        if (!type || !type->is_name("Page") || dict->contains_key("Kids"))
            return false;
        const auto named_parent = dict->get_reference("Parent");
        if (!named_parent || named_parent->number != *parent)
            return false;
        pages::Page page{*dict, pages[*index].id};
        for (std::string_view key : inherited) {
            if (page.dict.contains_key(key))
                continue;
            for (std::uint32_t node = *parent; node != 0;) {
                const cos::SharedObject above = document.get_object(node);
                const cos::Dictionary* above_dict = watch_dict_of(*above);
                if (!above_dict)
                    break;
                if (const cos::Object* value = above_dict->get(key)) {
                    page.dict.entries().push_back({std::string(key), *value});
                    break;
                }
                const std::uint32_t* up = watch_find(node_parent_, node);
                node = up ? *up : 0;
            }
        }
        std::vector<PageInfo> one = page_list(document, {page});
        if (one.size() != 1)
            return false;
        one.front().label = pages[*index].label;  // the label tree did not change
        pages[*index] = std::move(one.front());
        WatchNumbers listed;
        watch_add_listed(page.dict, listed);
        watch_merge(watched_, listed);
    }
    return true;
}

PageListWatch::Verdict PageListWatch::compare(const cos::Document& document,
                                              std::vector<std::uint32_t>& changed_pages) const {
    if (!stamp_)
        return Verdict::Reread;
    // Another reading of the file (a save, a reload) may number its objects differently.
    if (stamp_->identity.lock() != document.identity)
        return Verdict::Reread;
    const cos::Object* old_root = stamp_->trailer.get("Root");
    const cos::Object* new_root = document.trailer.get("Root");
    if ((old_root == nullptr) != (new_root == nullptr) || (old_root && !(*old_root == *new_root)))
        return Verdict::Reread;
    // Both states share the file; only their change maps can differ. A number changed in either
    // direction matters when the list was read from it, or when it now holds a page or node
    // (one added where the kept list could not have seen it). A changed page dictionary alone
    // is mended in place.
    bool reread = false;
    const auto differs = [&](std::uint32_t number, const cos::ChangedSlot* now) {
        if (watch_listed(watched_, number)) {
            const bool page_alone = pages_alone_ && watch_find(index_of_, number) &&
                                    !watch_find(node_parent_, number) && now && now->object;
            if (page_alone)
                changed_pages.push_back(number);
            else
                reread = true;
        } else if (now && now->object && watch_is_tree_dict(*now->object)) {
            reread = true;
        }
    };
    cos::for_each_difference(stamp_->changes, document.changes, [&](std::uint32_t number) {
        if (reread)
            return;
        const auto found = document.changes.find(number);
        // A number missing from the new map is back to what the file holds there.
        const cos::ChangedSlot now = found != document.changes.end()
                                         ? found->second
                                         : cos::ChangedSlot{0, document.get_object(number)};
        differs(number, &now);
    });
    if (reread)
        return Verdict::Reread;
    return changed_pages.empty() ? Verdict::Same : Verdict::Pages;
}

}  // namespace folionix::engine
