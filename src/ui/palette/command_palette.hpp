#pragma once

// The command palette's logic: matching, ranking, selection and what a choice runs. The window
// draws the rows it is given and reports the row the user activated; nothing here draws.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_entry.hpp"

namespace folionix::ui::palette {

// At most this many rows are shown.
inline constexpr std::size_t kMaxRows = 12;
// Scores: substring matches score their byte offset, scattered matches this, and a match on the
// command id instead of a label is pushed down by the id penalty.
inline constexpr std::uint64_t kScatteredScore = 100;
inline constexpr std::uint64_t kIdPenalty = 50;

// One result row.
struct Entry {
    std::uint64_t score = 0;  // lower ranks first
    std::string label;        // in the interface language
    std::string detail;       // shortcut, menu name, "Command" or "Tool", translated
    std::string_view icon;
    std::optional<std::string_view> group;  // tool group id (tool groups and tools)
    std::optional<std::string_view> id;     // command id; none for a tool group
    bool enabled = true;

    bool operator==(const Entry&) const = default;
};

using Fold = std::function<std::string(std::string_view)>;
using Translate = std::function<std::string(std::string_view english)>;

// What the palette needs of the rest of the interface for one frame.
struct Sources {
    // The command's English label for the current document (Undo and Redo name their action).
    std::function<std::string(const engine::CommandSpec&)> english_label;
    // Whether the command may run now.
    std::function<bool(const engine::CommandSpec&)> enabled;
    Translate translate;         // label translation; none keeps English
    Fold fold;                   // the search folding of texts (case-insensitive matching)
    bool right_to_left = false;  // the interface language is written right to left
};

// The query as matched: trimmed of white space and folded.
std::string fold_query(std::string_view query, const Fold& fold);

// Whether the text matches the folded query, and its score: the offset of the folded query in
// the folded text; for right-to-left languages with several words, the first offset of a word
// when every word occurs; 100 when the query's characters occur in order; else no match.
std::optional<std::uint64_t> fuzzy_match(std::string_view text, std::string_view folded_query,
                                         const Fold& fold, bool right_to_left = false);

// All matching commands and tools, ranked (score, then enabled first, then registry and
// catalogue order), at most kMaxRows.
std::vector<Entry> build_entries(std::string_view folded_query, const Sources& sources);

// The state the palette keeps between frames.
struct State {
    bool open = false;
    std::string query;  // edited by the palette's text field
    // The selected row and the folded query it belongs to: typing resets the selection, reopening
    // with the same query restores it.
    std::size_t selected = 0;
    std::string selected_query{};
};

struct Point {
    float x = 0, y = 0;
};

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The input of one frame that the palette reacts to.
struct FrameInput {
    bool escape = false;      // at least one Escape press
    bool arrow_down = false;  // at least one Arrow Down press
    bool arrow_up = false;
    bool primary_press = false;     // a press of the primary pointer button
    std::optional<Point> pointer;   // where the pointer is, when known
    std::optional<Rect> last_area;  // the palette's area in the previous frame
};

// What the window draws this frame: nothing when the palette closed, else the rows with the
// selected one.
struct Frame {
    bool show = false;
    std::vector<Entry> entries;
    std::size_t selected = 0;
};

// One frame while the palette is open: Escape closes it (query kept), a press outside last
// frame's area closes it (query emptied); otherwise the rows and the selection to draw.
Frame run_frame(State& state, const FrameInput& input, const Sources& sources);

// What choosing a row does: a tool group opens the tools panel at the group, a command runs, a
// tool does both (an id the registry lacks is answered by the command runner from the catalogue).
struct Activation {
    std::optional<std::string> open_tool_group;
    std::optional<std::string> invoke;

    bool operator==(const Activation&) const = default;
};

// The user activated a row: the palette closes with an empty query.
Activation activate(State& state, const Entry& entry);

}  // namespace folionix::ui::palette
