/*
 * Works out a card's texts and picture measures, and the facts the grid's rules read, without
 * drawing anything. `card_page_size` is where a page's size itself is checked; `fitted_size` and
 * `picture_size` divide by the size they are given and test only the resulting scale. Names are
 * shortened against a predicate from the caller, so no font measuring happens here. The card facts
 * rest on each entry's cached page selection.
 */
#include "ui/combine/card_rules.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "i18n/unicode_text.hpp"
#include "ui/combine/entry_pages.hpp"
#include "ui/combine/middle_ellipsis.hpp"

namespace folionix::ui::combine {

namespace {

constexpr std::size_t kMaxExtensionBytes = 7;

// One side in pixels, rounded up to a multiple of 16: 612 points at scale 1.5 make 918, then 933 /
// 16 = 58, so 928. The result is at least 16. The cap at 65536 comes before the cast because
// converting a float beyond the integer's range is undefined.
std::uint32_t pixels_for(float points, float scale) {
    const double exact = std::max(1.0, std::ceil(static_cast<double>(points) * scale));
    const auto whole = static_cast<std::uint32_t>(std::min(exact, 65536.0));
    return (whole + 15) / 16 * 16;
}

}  // namespace

std::string card_subtitle(bool page_card, std::uint64_t page, std::uint64_t page_count) {
    // `page` is 0-based and shown from 1, so page 0 of 5 reads "Page 1 of 5". A file card ignores
    // `page`.
    if (page_card)
        return i18n::fill_placeholders(i18n::tr("Page {p} of {n}"),
                                       {{"p", std::to_string(page + 1)},
                                        {"n", std::to_string(page_count)}});
    return i18n::tr_plural(i18n::current_language(), page_count, "{n} page", "{n} pages");
}

std::optional<std::pair<float, float>> card_page_size(const CombineEntry& entry,
                                                      std::uint64_t page, float box_width,
                                                      float box_height) {
    if (!entry.page_sizes || page >= entry.page_sizes->size()) return std::nullopt;
    const auto [w, h] = (*entry.page_sizes)[page];
    // Written as `!(w > 0)` rather than `w <= 0` so that NaN, which fails every comparison, is
    // refused as well.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    // A tiny but positive size can still overflow the division. The smaller ratio is infinite only
    // when both are, so one extreme side alone does not refuse the page.
    if (!std::isfinite(std::min(box_width / w, box_height / h))) return std::nullopt;
    return std::pair{w, h};
}

std::pair<float, float> fitted_size(std::pair<float, float> page, float box_width,
                                    float box_height) {
    // The smaller ratio keeps the whole page inside the box: 612 × 792 in a 306 × 198 box takes
    // min(0.5, 0.25) and becomes 153 × 198.
    const float scale = std::min(box_width / page.first, box_height / page.second);
    if (!std::isfinite(scale)) return {box_width, box_height};
    return {page.first * scale, page.second * scale};
}

std::optional<PictureSize> picture_size(std::pair<float, float> page, float drawn_width,
                                        float drawn_height, float pixels_per_point,
                                        float longest_side) {
    const auto [w, h] = page;
    // A 612 × 792 page drawn at 306 × 396 with 2 pixels per point would get scale 1, but a longest
    // side of 768 lowers it to 768 / 792, about 0.97.
    const float scale = std::min({pixels_per_point * drawn_width / w,
                                  pixels_per_point * drawn_height / h,
                                  longest_side / std::max(w, h)});
    if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
    return PictureSize{scale, PixelSize{pixels_for(w, scale), pixels_for(h, scale)}};
}

std::string shortened_name(std::string_view name,
                           const std::function<bool(std::string_view)>& fits) {
    if (fits(name)) return std::string(name);
    std::string_view stem = name;
    std::string_view suffix;
    const std::size_t dot = name.rfind('.');
    // "report.pdf" splits into "report" and ".pdf". ".config" stays whole because its dot is the
    // first byte, and so does "a.backup", whose tail is 7 bytes long.
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot < kMaxExtensionBytes) {
        stem = name.substr(0, dot);
        suffix = name.substr(dot);
    }
    // Decoded first so that the name is shortened by whole characters; cutting raw bytes could
    // split a UTF-8 sequence.
    const std::u32string characters = i18n::decode_utf8(stem);
    return combine_grid::fitting_middle_ellipsis(
        characters, suffix, [&](const std::string& label) { return fits(label); });
}

settings::CombineCard card_facts(const CombineEntry& entry, const CachedSelection& selection) {
    using Protection = settings::CombineCard::Protection;
    settings::CombineCard card;
    card.id = entry.id;
    switch (entry.lock) {
        case LockState::NeedsOpenPassword: card.protection = Protection::PasswordProtected; break;
        case LockState::NeedsPermissionsPassword:
            card.protection = Protection::CopyingNotAllowed;
            break;
        case LockState::Open: card.protection = Protection::Usable; break;
    }
    card.error = entry.problem;
    // When the range did not parse, the variant holds a message instead and `selected_pages` keeps
    // its default.
    if (const auto* summary = std::get_if<SelectionSummary>(&selection))
        card.selected_pages = static_cast<std::size_t>(summary->count);
    return card;
}

std::vector<settings::CombineCard> grid_card_facts(std::vector<CombineEntry>& files) {
    std::vector<settings::CombineCard> cards;
    cards.reserve(files.size());
    for (CombineEntry& entry : files)
        cards.push_back(card_facts(entry, page_range::cached_selection(entry)));
    return cards;
}

}  // namespace folionix::ui::combine
