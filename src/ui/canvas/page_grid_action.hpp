#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The page action the organise view carries out after the frame: at most one is pending, and a
// newer request replaces it.
namespace folionix::ui::canvas {

struct RotatePages {
    std::vector<std::uint64_t> pages;  // zero-based
    int degrees = 90;                  // -90 counterclockwise, 90 clockwise
    bool operator==(const RotatePages&) const = default;
};
struct DeletePages {
    std::vector<std::uint64_t> pages;
    bool operator==(const DeletePages&) const = default;
};
struct MovePages {
    std::vector<std::uint64_t> pages;
    std::uint64_t to = 0;  // where the moved block starts
    bool operator==(const MovePages&) const = default;
};
using PageGridAction = std::variant<RotatePages, DeletePages, MovePages>;

// A page tile's delete button: a document keeps at least one page.
constexpr bool can_delete_page(std::uint64_t page_count) {
    return page_count >= 2;
}
constexpr bool can_move_earlier(std::uint64_t first_selected) {
    return first_selected != 0;
}
constexpr bool can_move_later(std::uint64_t last_selected, std::uint64_t page_count) {
    return last_selected + 1 < page_count;
}

// The block moves one place either way from where its first page stands.
inline PageGridAction move_earlier(const std::vector<std::uint64_t>& selection,
                                   std::uint64_t first_selected) {
    return MovePages{selection, first_selected - 1};
}
inline PageGridAction move_later(const std::vector<std::uint64_t>& selection,
                                 std::uint64_t first_selected) {
    return MovePages{selection, first_selected + 1};
}

}  // namespace folionix::ui::canvas
