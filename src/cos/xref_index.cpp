#include "cos/xref_index.hpp"

#include <algorithm>

namespace folionix::cos {
namespace {

// Reserving for a section is only a hint; a section read from a file lists at most this many.
constexpr std::uint64_t kMaxReservedNumbers = 2'000'000;

// The entry that one link gives: its main section's, unless that is missing or Free and the
// hybrid stream lists the number (a table may mark free what its stream holds compressed).
std::optional<XrefEntry> link_lookup(const XrefLink& link, std::uint32_t number, ByteView file) {
    std::optional<XrefEntry> entry = link.main.lookup(number, file);
    if ((!entry || entry->is_free()) && link.hybrid) {
        if (auto from_stream = link.hybrid->lookup(number, file)) {
            return from_stream;
        }
    }
    return entry;
}

bool in_use(const std::optional<XrefEntry>& entry) {
    return entry && !entry->is_free();
}

void section_numbers(const XrefLink& link, std::vector<std::uint32_t>& out) {
    link.main.numbers(out);
    if (link.hybrid) {
        link.hybrid->numbers(out);
    }
}

// The entry of every number that any link lists, as `lookup` answers it, ascending. Rather than
// asking every link for every number, the links are walked newest first and the first link that
// gives an entry decides: time proportional to the entries listed, not entries times links.
std::vector<XrefMapItem> resolve_links(const std::vector<XrefLink>& chain, ByteView file) {
    std::vector<std::uint32_t> numbers;
    for (const XrefLink& link : chain) {
        section_numbers(link, numbers);
    }
    std::ranges::sort(numbers);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    std::vector<std::optional<XrefEntry>> decided(numbers.size());
    std::vector<std::uint32_t> listed;
    for (const XrefLink& link : chain) {
        listed.clear();
        section_numbers(link, listed);
        for (std::uint32_t n : listed) {
            auto& slot = decided[std::ranges::lower_bound(numbers, n) - numbers.begin()];
            if (!slot) {
                slot = link_lookup(link, n, file);
            }
        }
    }
    std::vector<XrefMapItem> items;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (decided[i]) {
            items.push_back({numbers[i], *decided[i]});
        }
    }
    return items;
}

}  // namespace

XrefIndex::XrefIndex() : form_(std::make_shared<const XrefMap>()) {}

XrefIndex XrefIndex::from_links(std::vector<XrefLink> links) {
    XrefIndex index;
    Links form;
    for (const XrefLink& link : links) {
        form.max_number = std::max(form.max_number, link.main.max_number);
        form.has_entries = form.has_entries || link.main.has_entries;
        if (link.hybrid) {
            form.max_number = std::max(form.max_number, link.hybrid->max_number);
            form.has_entries = form.has_entries || link.hybrid->has_entries;
        }
    }
    form.links = std::move(links);
    if (form.links.size() > kFlatLookupLinks) {
        form.flat = std::make_shared<Links::Flat>();
    }
    index.form_ = std::move(form);
    return index;
}

XrefIndex XrefIndex::from_map(XrefMap map) {
    return from_map(std::make_shared<const XrefMap>(std::move(map)));
}

XrefIndex XrefIndex::from_map(std::shared_ptr<const XrefMap> map) {
    XrefIndex index;
    index.form_ = map ? std::move(map) : std::make_shared<const XrefMap>();
    return index;
}

const XrefMap* XrefIndex::map() const {
    auto* map = std::get_if<std::shared_ptr<const XrefMap>>(&form_);
    return map ? map->get() : nullptr;
}

std::optional<XrefEntry> XrefIndex::lookup(std::uint32_t number, ByteView file) const {
    if (const XrefMap* entries = map()) {
        const XrefEntry* entry = entries->find(number);
        return entry ? std::optional(*entry) : std::nullopt;
    }
    if (links()->flat) {
        const std::span<const XrefMapItem> items = flat_items(file);
        auto it = std::ranges::lower_bound(items, number, {}, &XrefMapItem::number);
        return it != items.end() && it->number == number ? std::optional(it->entry) : std::nullopt;
    }
    // The newest link that gives any entry decides, so an object deleted later stays deleted.
    for (const XrefLink& link : links()->links) {
        if (auto entry = link_lookup(link, number, file)) {
            return entry;
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> XrefIndex::in_use_numbers(ByteView file) const {
    std::vector<std::uint32_t> numbers;
    if (const XrefMap* entries = map()) {
        for (const XrefMapItem& item : entries->items()) {
            if (!item.entry.is_free()) {
                numbers.push_back(item.number);
            }
        }
        return numbers;
    }
    const std::vector<XrefLink>& chain = links()->links;
    if (chain.size() == 1 && !chain.front().hybrid) {
        // A section's numbers already ascend without repeats.
        numbers.reserve(std::min(chain.front().main.entry_count, kMaxReservedNumbers));
        chain.front().main.numbers(numbers);
        std::erase_if(numbers, [&](std::uint32_t n) { return !in_use(lookup(n, file)); });
        return numbers;
    }

    std::vector<XrefMapItem> own;
    std::span<const XrefMapItem> items;
    if (links()->flat) {
        items = flat_items(file);
    } else {
        own = resolve_links(chain, file);
        items = own;
    }
    for (const XrefMapItem& item : items) {
        if (!item.entry.is_free()) {
            numbers.push_back(item.number);
        }
    }
    return numbers;
}

std::span<const XrefMapItem> XrefIndex::flat_items(ByteView file) const {
    const Links& form = *links();
    std::call_once(form.flat->once, [&] { form.flat->items = resolve_links(form.links, file); });
    return form.flat->items;
}

}  // namespace folionix::cos
