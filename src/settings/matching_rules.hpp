#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small fixed rules by which the interface decides which entry of a list is meant.
namespace folionix::settings {

// File-name stem for a new digital ID: letters, digits, "-" and blanks kept, every other
// character becomes "_".
std::string id_file_stem(std::string_view name);

struct PageObjectRef {
    std::uint8_t kind = 0;
    std::string name;
    std::optional<std::string> text;
    std::array<double, 4> rect{};
};
// The next object at or after `from` that matches the selected one (kind, name, text, and each
// coordinate within 0.01); its index, or none.
std::optional<std::size_t> find_same_object(std::span<const PageObjectRef> objects,
                                            const PageObjectRef& selected, std::size_t from = 0);

struct ScreenRect {
    float left, top, right, bottom;
};
// The smallest rectangle holding every mapped rectangle; NaN components are skipped.
ScreenRect selection_screen_bounds(std::span<const std::array<double, 4>> rects,
                                   const std::function<ScreenRect(ScreenRect)>& map);

struct TabRef {
    std::uint64_t document_id;
};
struct DocumentRef {
    std::uint64_t id;
    std::optional<std::string> path;
};
// The document id of the last tab whose document has exactly this path.
std::optional<std::uint64_t> last_tab_for_path(std::span<const TabRef> tabs,
                                               std::span<const DocumentRef> documents,
                                               std::string_view path);

struct CommentRef {
    std::uint64_t page;
    std::uint64_t index;  // the comment's place among its page's annotations
    bool is_reply;
};
// The highest index among the page's comments that answer no other comment: the one added last,
// as a new annotation goes to the end of its page's list.
std::optional<std::uint64_t> newest_top_level_comment(std::span<const CommentRef> comments,
                                                      std::uint64_t page);

bool contains_eof_marker(std::span<const std::uint8_t> bytes);

struct CombineCard {
    enum class Protection : std::uint8_t { PasswordProtected, CopyingNotAllowed, Usable };
    std::uint64_t id = 0;
    Protection protection = Protection::Usable;
    std::optional<std::string> error;
    std::optional<std::size_t> selected_pages;  // none when the page range can't be read
};
inline constexpr std::size_t kMaxExpandablePages = 2000;
bool card_can_expand(std::span<const CombineCard> cards, std::uint64_t id);
std::set<std::uint64_t> expandable_card_ids(std::span<const CombineCard> cards);
std::set<std::uint64_t> locked_card_ids(std::span<const CombineCard> cards);

}  // namespace folionix::settings
