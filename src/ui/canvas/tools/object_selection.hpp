#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "geom/rect.hpp"
#include "ui/canvas/screen_geometry.hpp"

// Several objects of one page picked together with "Edit text & images" and moved as one.
namespace folionix::ui::canvas {

enum class ObjectKind : std::uint8_t { AddedItem = 0, Paragraph = 1, ContentObject = 2 };

// One selectable object of a page; also the element of a page's list of them.
struct SelectedObject {
    std::optional<std::string> label;  // absent for content objects
    std::uint64_t index = 0;           // place in its kind's list on the page
    ObjectKind kind = ObjectKind::AddedItem;
    std::string_view kind_label;
    geom::Rect rect;  // PDF units

    bool same_object(const SelectedObject& other) const {
        return kind == other.kind && index == other.index;
    }
    bool operator==(const SelectedObject&) const = default;
};

// A page's selectable objects, or why they cannot be listed.
using PageObjectList = std::expected<std::vector<SelectedObject>, std::string>;
using ListPageObjects = std::function<PageObjectList(std::uint64_t page)>;

inline constexpr std::size_t max_selected_objects = 1000;
inline constexpr std::size_t object_cache_pages = 8;

struct ObjectSelection {
    enum class DragKind : std::uint8_t { Move = 0, Rectangle = 1 };
    enum class DragMode : std::uint8_t { Replace = 0, Additive = 1, Idle = 2 };

    std::optional<std::uint64_t> page;
    std::vector<SelectedObject> objects;  // selection order
    // The objects as they will be once the queued move is applied.
    std::optional<std::vector<SelectedObject>> moved;
    std::optional<std::string> message;  // taken by the document view after the frame
    std::unordered_map<std::uint64_t, PageObjectList> cache;
    bool blocked_press = false;
    std::uint64_t blocked_page = 0;
    ScreenPoint drag_start;
    ScreenPoint last_point;
    DragKind drag_kind = DragKind::Move;
    DragMode drag_mode = DragMode::Idle;
    bool blocked_this_frame = false;
    bool skip = false;

    // Drops the objects, the moved copy and the page; the cache and the message stay.
    void clear();
    // The move of every selected object by (dx, dy) PDF units; remembers the moved copy.
    engine::EditOp translate(std::uint64_t page_index, double dx, double dy);
    // After the move was applied: each moved object found again in the page's refreshed list (of
    // its kind, nearest its moved rectangle, the edit layer may renumber them), so the selection
    // stays for the next move. Cleared when the list fails or an object is not found.
    void reselect_moved(const PageObjectList& refreshed);
    // After any other edit: each selected object stays only when exactly one object of the
    // page's refreshed list is the same (kind, label, text and rectangle within 0.01), and takes
    // that object's place in the list; the others drop out. Cleared when the list fails.
    void reselect_same(const PageObjectList& refreshed);
    // The page's objects, asked of the edit layer once per page; the cache is emptied as a
    // whole rather than growing past eight pages.
    PageObjectList page_objects(std::uint64_t page_index, const ListPageObjects& list);
};

}  // namespace folionix::ui::canvas
