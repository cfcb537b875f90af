/*
 * Changes one kind of box on a list of pages in two passes. The first pass works out each page's
 * new box from its current media box and returns a refusal before anything is written. The second
 * pass clones each page dictionary, edits the clone and stores it back. Between them stands a list
 * of BoxUpdate records, so the writing pass measures nothing again. read_rect and
 * effective_media_box supply the normalised rectangles that the arithmetic relies on.
 */
#include "organize/page_box_edit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "base/try.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::boxes {

namespace {

// Indexed by the numeric value of BoxKind, so the order must match that enum.
constexpr std::array<std::string_view, 5> kBoxKeys = {"MediaBox", "CropBox", "BleedBox", "TrimBox",
                                                      "ArtBox"};

struct BoxUpdate {
    cos::ObjectId page;
    std::optional<Rect> box;  // none: remove
    bool inherited = false;   // the key applies to the page from itself or an ancestor
    Rect media;
};

// Checked before any comparison of sizes: a NaN compares false with everything and would slip past
// the "smaller than a point" test.
bool box_numbers_finite(std::initializer_list<double> numbers) {
    return std::all_of(numbers.begin(), numbers.end(), [](double n) { return std::isfinite(n); });
}

cos::Array page_box_array(const Rect& box) {
    return cos::Array{box.x0, box.y0, box.x1, box.y1};
}

// The new box of one page, or the refusal that stops the whole change.
Result<std::optional<Rect>> new_page_box(const BoxChange& change, BoxKind kind, const Rect& media,
                                         std::uint64_t position) {
    Rect box;
    // An empty optional inside a successful result means "remove"; a refusal travels as the error
    // instead.
    if (std::holds_alternative<RemoveBox>(change))
        return std::optional<Rect>{};
    if (const auto* set = std::get_if<SetBox>(&change)) {
        const Rect& c = set->corners;
        if (!box_numbers_finite({c.x0, c.y0, c.x1, c.y1}))
            return std::unexpected(Error::refused("the rectangle is not a number"));
        // Sorting the corners lets them come in any order: (300, 400) and (100, 50) become 100 50
        // 300 400.
        box = {std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::max(c.x0, c.x1),
               std::max(c.y0, c.y1)};
        // Other boxes are cut to the media box, but a new media box may be larger than the old
        // one.
        if (kind != BoxKind::MediaBox) {
            box = {std::max(box.x0, media.x0), std::max(box.y0, media.y0),
                   std::min(box.x1, media.x1), std::min(box.y1, media.y1)};
        }
    } else {
        const auto& m = std::get<BoxMargins>(change);
        if (!box_numbers_finite({m.left, m.bottom, m.right, m.top}) || m.left < 0 || m.bottom < 0 ||
            m.right < 0 || m.top < 0)
            return std::unexpected(Error::refused("margins must be zero or more"));
        // Margins always count from the media box, whichever box is set. On 0 0 612 792, four
        // margins of 10 give 10 10 602 782, while left and right margins of 306 leave a width of 0
        // and are refused below.
        box = {media.x0 + m.left, media.y0 + m.bottom, media.x1 - m.right, media.y1 - m.top};
    }
    // The clipped box is the one measured, so a rectangle outside the media box fails here.
    if (box.x1 - box.x0 < 1 || box.y1 - box.y0 < 1) {
        return std::unexpected(
            Error::refused(fmt::format("page {} would be smaller than a point",
                                       position == UINT64_MAX ? position : position + 1)));
    }
    return std::optional<Rect>(box);
}

}  // namespace

std::optional<Rect> read_rect(const cos::Object* value, const cos::Document& document) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array)
        return std::nullopt;
    // Elements that are not numbers are skipped: [0 0 null 612 792] reads as 0 0 612 792. A fifth
    // number ends the reading with no result.
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        const cos::SharedObject number = document.resolve(element);
        if (auto n = number->as_number())
            numbers.push_back(*n);
        if (numbers.size() > 4)
            return std::nullopt;
    }
    if (numbers.size() != 4 ||
        !box_numbers_finite({numbers[0], numbers[1], numbers[2], numbers[3]}))
        return std::nullopt;
    return Rect{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

// The caller looks the value up, inheritance included. A value that is present but unreadable gets
// the default size too; no ancestor is tried after it.
Rect effective_media_box(const cos::Document& document, const cos::Object* media_box) {
    return read_rect(media_box, document).value_or(Rect{0, 0, 612, 792});
}

Result<void> set_page_boxes(cos::Document& document, const std::vector<std::uint64_t>& positions,
                            BoxKind kind, const BoxChange& change, KnownPageIds known) {
    // `listed` is used by the same index as `positions`, so entry i must belong to position i.
    const std::vector<PageEntry> listed = FOLIONIX_TRY(page_entries_at(document, positions, known));
    if (kind == BoxKind::MediaBox && std::holds_alternative<RemoveBox>(change))
        return std::unexpected(Error::refused("the media box can't be removed"));
    const std::string_view key = kBoxKeys[static_cast<std::size_t>(kind)];

    std::vector<BoxUpdate> updates;
    updates.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::uint64_t position = positions[i];
        const PageEntry& page = listed[i];
        // Measured before any page is written, so a position listed twice does not have its
        // margins taken off twice.
        const Rect media = effective_media_box(document, page.find("MediaBox"));
        const std::optional<Rect> box = FOLIONIX_TRY(new_page_box(change, kind, media, position));
        // Only the presence of the key is recorded, so a malformed box counts as well.
        updates.push_back(BoxUpdate{page.id, box, page.find(key) != nullptr, media});
    }

    for (const BoxUpdate& update : updates) {
        cos::Object object = document.get_object(update.page.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(update.page));
        if (update.box) {
            set_single_entry(*dict, key, page_box_array(*update.box));
        } else if (update.inherited) {
            // An ancestor's crop box would apply again once the page's own is gone.
            set_single_entry(*dict, key, page_box_array(update.media));
        } else {
            remove_every_entry(*dict, key);
        }
        // `dict` points into `object` and must not be used after this move.
        set_object(document, update.page.number, update.page.generation, std::move(object));
    }
    return {};
}

}  // namespace folionix::organize::boxes
