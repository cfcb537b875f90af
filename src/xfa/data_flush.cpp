/*
 * Carries data changes to two places: apply_change edits the in-memory tree, and
 * flush_data_changes turns a queue of changes into updates for write_datasets. Sets and ensures
 * collect in a batch until a removal closes it, so the updates reach the writer in an order that
 * keeps their indexes meaningful.
 */
#include <fmt/format.h>

#include <algorithm>

#include "xfa/data_exchange.hpp"

namespace folionix::xfa {
namespace {

// The highest zero-based index; it matches the 10,000 entries allowed below, so both routes create
// at most the same number of instances.
constexpr std::uint32_t kMaxEnsureIndex = 9999;
constexpr std::uint32_t kMaxEnsureEntries = 10'000;

// Kind is part of the key, so a Set and an Ensure of one path are both kept.
bool same_key(const ValueChange& a, const ValueChange& b) {
    return a.kind == b.kind && a.path == b.path;
}

// The last change per (kind, path), in the order they stood.
std::vector<ValueChange> last_change_per_key(std::vector<ValueChange> pending) {
    std::vector<ValueChange> kept;
    // Walking backwards meets the latest change of a key first and skips the older ones. A=1, B=2,
    // A=3 is gathered as A=3, B=2 and reversed to B=2, A=3.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (std::none_of(kept.begin(), kept.end(), [&](const ValueChange& k) { return same_key(k, *it); }))
            kept.push_back(std::move(*it));
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace

void apply_change(DataElement& root, const DataChange& change) {
    if (const auto* set = std::get_if<SetValue>(&change)) {
        DataElement* e = DataElement::ensure_path(root, set->path);
        // Text is stored on leaves only; an element with children is left as it is.
        if (e != nullptr && e->children.empty()) e->text = set->value;
    } else if (const auto* ensure = std::get_if<EnsureInstances>(&change)) {
        // Without this return, count - 1 would wrap around and the clamp would turn a request for
        // none into 10,000 instances.
        if (ensure->count == 0) return;
        std::vector<SomSegment> path = ensure->parent;
        // Ensuring the last index creates those before it too: a count of 3 asks for index 2,
        // which gives 0, 1 and 2.
        path.push_back({ensure->name, std::min(ensure->count - 1, kMaxEnsureIndex)});
        DataElement::ensure_path(root, path);
    } else {
        const auto& path = std::get<RemoveData>(change).path;
        if (path.empty()) return;
        DataElement* current = &root;
        for (std::size_t i = 0; i < path.size(); ++i) {
            std::uint32_t seen = 0;
            auto it = std::find_if(current->children.begin(), current->children.end(),
                                   [&](const DataElement& c) {
                                       // The short circuit advances seen on a name match only, so
                                       // index counts same-named siblings and not all children.
                                       return c.name == path[i].name && seen++ == path[i].index;
                                   });
            if (it == current->children.end()) return;
            if (i + 1 == path.size()) {
                // Later siblings of the same name move down one index, so paths queued after this
                // removal are read against the shortened list.
                current->children.erase(it);
                return;
            }
            current = &*it;
        }
    }
}

std::expected<DatasetsReport, cos::Error> flush_data_changes(cos::Document& document,
                                                             const std::vector<DataChange>& changes,
                                                             std::optional<cos::ObjectId> earlier) {
    std::vector<ValueChange> pending;
    std::vector<DataUpdate> updates;
    const auto close_batch = [&] {
        if (pending.empty()) return;
        updates.push_back(ValueBatch{last_change_per_key(std::move(pending))});
        pending.clear();
    };
    for (const DataChange& change : changes) {
        if (const auto* set = std::get_if<SetValue>(&change)) {
            if (set->path.empty()) continue;
            pending.push_back({som_text(set->path), set->path, set->value, ValueChange::Kind::Set});
        } else if (const auto* ensure = std::get_if<EnsureInstances>(&change)) {
            for (std::uint32_t i = 0; i < ensure->count && i < kMaxEnsureEntries; ++i) {
                std::vector<SomSegment> path = ensure->parent;
                path.push_back({ensure->name, i});
                pending.push_back({fmt::format("{}[{}]", ensure->name, i), std::move(path), "",
                                   ValueChange::Kind::Ensure});
            }
        } else {
            const auto& remove = std::get<RemoveData>(change);
            if (remove.path.empty()) continue;
            // A removal renumbers siblings. In set item[1], remove item[0], set item[1], the two
            // sets name different elements, and one shared batch would drop the first as a
            // duplicate.
            close_batch();
            updates.push_back(RemoveNode{remove.path});
        }
    }
    // Sends the changes queued after the last removal, or all of them when there was none.
    close_batch();
    return write_datasets(document, updates, earlier);
}

}  // namespace folionix::xfa
