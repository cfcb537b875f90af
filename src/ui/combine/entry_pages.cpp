#include "ui/combine/entry_pages.hpp"

#include <algorithm>
#include <atomic>

#include "base/white_space.hpp"
#include "engine/output/page_selection.hpp"

namespace folionix::ui::page_range {

std::expected<std::vector<std::uint64_t>, std::string> parse_selection(
    const combine::CombineEntry& entry) {
    if (base::trim_white_space(entry.page_range).empty()) {
        std::vector<std::uint64_t> every(entry.page_count);
        for (std::uint64_t i = 0; i < entry.page_count; ++i) every[i] = i;
        return every;
    }
    auto pages = engine::parse_page_selection(entry.page_range, entry.page_count);
    if (!pages) return std::unexpected(pages.error().to_string());
    return std::move(*pages);
}

combine::CachedSelection cached_selection(combine::CombineEntry& entry) {
    if (entry.selection_cache && entry.selection_cache->first == entry.page_range) {
        return entry.selection_cache->second;
    }
    combine::CachedSelection answer;
    if (base::trim_white_space(entry.page_range).empty()) {
        answer = combine::SelectionSummary{entry.page_count, 0};
    } else if (auto pages = parse_selection(entry); pages) {
        answer = combine::SelectionSummary{pages->size(), pages->front()};
    } else {
        answer = std::move(pages.error());
    }
    entry.selection_cache.emplace(entry.page_range, answer);
    return answer;
}

}  // namespace folionix::ui::page_range

namespace folionix::ui::combine {

namespace {

std::atomic<std::uint64_t> next_generation{1};

std::optional<CardPages> within_card_limit(const CardPages& value) {
    const std::size_t n = value.pages ? value.pages->size() : 0;
    if (n == 0 || n > kMaxCardPages) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CardPages> card_pages(CardPageCache& cache, const CombineEntry& entry) {
    if (entry.protection != CombineEntry::Protection::Open || entry.problem) return std::nullopt;
    if (const auto found = cache.find(entry.id); found != cache.end() &&
                                                 found->second.text == entry.page_range &&
                                                 found->second.page_count == entry.page_count) {
        return within_card_limit(found->second);
    }
    auto pages = page_range::parse_selection(entry);
    if (!pages) return std::nullopt;
    std::vector<std::uint64_t> sorted = *pages;
    std::sort(sorted.begin(), sorted.end());
    CardPages value{entry.page_range, entry.page_count,
                    std::make_shared<const std::vector<std::uint64_t>>(std::move(*pages)),
                    std::make_shared<const std::vector<std::uint64_t>>(std::move(sorted))};
    const CardPages& stored = cache.insert_or_assign(entry.id, std::move(value)).first->second;
    return within_card_limit(stored);
}

void update_entry(CombineEntry& entry, Inspection inspection, std::optional<std::string> password) {
    entry.page_count = inspection.page_count;
    entry.document = std::move(inspection.document);
    entry.problem = std::move(inspection.problem);
    entry.protection = inspection.protection;
    entry.password = std::move(password);
    entry.generation = next_generation.fetch_add(1);
    std::vector<std::string> notes;
    if (entry.own_note) notes.push_back(*entry.own_note);
    for (std::string& note : inspection.notes) notes.push_back(std::move(note));
    entry.notes = std::move(notes);
    entry.selection_cache.reset();
}

}  // namespace folionix::ui::combine
