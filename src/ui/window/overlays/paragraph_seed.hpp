// A paragraph laid out on the page's own lines (or on those the commit will set) keeps no memo of
// how its rows were placed, so the keystroke after it would place every row anew, which grows
// with the paragraph (57 ms a keystroke at 600,000 characters). The same rows are placed
// meanwhile on a worker, from the widths the frame already measured, and that keystroke starts
// from them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/text/preview_placement.hpp"

namespace folionix::ui::canvas {

class EditorFonts;
class KnownWidths;
struct LaidParagraph;
struct EditState;

struct LaidSeed {
    std::weak_ptr<const LaidParagraph> of;  // the layout whose rows these are
    edit_text::PlacedPreview placed;
    // Storage written once already, which the next layout is written into: fresh storage of a
    // long paragraph's size costs a keystroke its page faults.
    edit_text::PlacedPreview room;
    // The same for the texts the first layout from the seed is laid out from (the layout before
    // it, which lends its strings later, is still drawn then): room for the text as typed.
    std::string text_room;
    std::string initial_room;
};

// What a laid paragraph's rows are placed from when its lines no longer hold.
struct SeedPlacement {
    edit_text::PreviewJob job;
    std::vector<edit_text::LineAnchor> anchors;
    std::array<double, 4> block_box{};
    double line_spacing = 0;
    float scale = 0;
    float size_ratio = 0;
    float box_width = 0;
};

// Below this many bytes placing every row takes a millisecond or less: no worker is started.
inline constexpr std::size_t seeded_paragraph_bytes = 16384;

// The seed on its way. The faces are measured on the window's thread only: a worker first lists
// the characters each format draws, the frame measures those it has not (a few, however long the
// paragraph), and a second worker places the rows with the widths then known.
struct SeedWork;

// Starts the seed of `laid`, the layout shown, from what its rows are placed from.
void start_seed(EditState& editing, const std::shared_ptr<const LaidParagraph>& laid,
                SeedPlacement placement);

// Takes the seed's next step once its characters are listed; a frame's work, called each frame.
void follow_seed(EditState& editing, const EditorFonts& fonts);

// The rows of a seed placed with the widths the frame measured; none when a width was missing
// or the rows keep no memo. Any thread.
class FrozenMetrics;
std::shared_ptr<LaidSeed> place_seed(const SeedPlacement& placement, FrozenMetrics& frozen,
                                     std::weak_ptr<const LaidParagraph> of);

// A seed placed elsewhere becomes the one the next layout takes.
void hand_seed(EditState& editing, std::shared_ptr<LaidSeed> seed);

// The placed seed of the layout shown; none while it is being placed, or when it failed (a width
// the frame did not know).
std::shared_ptr<LaidSeed> take_seed(EditState& editing);

}  // namespace folionix::ui::canvas
