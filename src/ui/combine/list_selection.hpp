#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace folionix::cos {
class Document;
}

namespace folionix::ui::combine {

// The compact answer of a cached page-range parse: (pages selected, first page), or why none.
struct SelectionSummary {
    std::uint64_t count = 0;
    std::uint64_t first = 0;
    bool operator==(const SelectionSummary&) const = default;
};
using CachedSelection = std::variant<SelectionSummary, std::string>;

// One file of the combine-files list.
struct CombineEntry {
    enum class Protection : std::uint8_t { PasswordProtected, CopyRestricted, Open };
    std::uint64_t id = 0;  // also the key of the card-page cache: kept across refreshes
    Protection protection = Protection::Open;
    std::optional<std::string> problem;  // why the file can't be used, when it can't
    std::uint64_t page_count = 0;
    std::string page_range{};  // as typed, 1-based; blank for every page
    // The last parsed text with its answer; keyed by the text alone, so a refresh empties it.
    std::optional<std::pair<std::string, CachedSelection>> selection_cache{};
    std::shared_ptr<const cos::Document> document{};
    std::optional<std::string> password{};
    std::vector<std::string> notes{};
    std::optional<std::string> own_note{};  // survives refreshes, listed first
    std::uint64_t generation = 0;
};

// A page of an entry: (entry id, page index).
using EntryPage = std::pair<std::uint64_t, std::uint64_t>;

// The remembered page when that very pair is among the selected pages.
std::optional<EntryPage> page_if_selected(const std::optional<EntryPage>& remembered,
                                          const std::set<EntryPage>& selected_pages);

// Whether there is an anchor and its entry is selected.
bool anchor_selected(const std::optional<std::uint64_t>& anchor,
                     const std::set<std::uint64_t>& selection);

// The entry a list action applies to: the anchor when it is selected, otherwise the first
// selected id in display order; none when nothing qualifies.
std::optional<std::uint64_t> first_selected(bool anchor_is_selected, std::uint64_t anchor,
                                            std::span<const std::uint64_t> display_order,
                                            const std::set<std::uint64_t>& selection);

// Whether the page preview can open for entry `id`: there is a target, and the entry exists,
// opens without a password or restriction, has no problem and has pages.
bool entry_previewable(bool has_target, std::uint64_t id, std::span<const CombineEntry> entries);

}  // namespace folionix::ui::combine
