#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/edit/new_comment.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Erasing resamples every segment (up to 2,000 points each) and tests each point against every
// eraser segment; a crafted drawing could ask for billions of either. Past these budgets the
// drawing is left as stored and the eraser is refused.
inline constexpr std::size_t kMaxErasePoints = 1'000'000;
inline constexpr std::size_t kMaxEraseTests = 100'000'000;

// Cuts the drawing's strokes where the eraser (a path of points and a radius) passes over them.
// Strokes the eraser missed keep their points exactly; a cut stroke keeps its own vertices plus
// the points where it was cut. True when anything was erased: the drawing was rewritten and
// redrawn, or deleted (with its pop-up) when nothing of it remains. False when the eraser
// touched nothing; the document is then unchanged.
Result<bool> erase_ink(cos::Document& document, std::uint64_t page, std::uint64_t position,
                       const std::vector<Point>& eraser, double radius, const EditContext& context);

// The pieces of one stroke that survive the eraser, and whether any point of it was hit.
struct CutStroke {
    std::vector<Stroke> pieces;
    bool hit = false;
};
CutStroke cut_stroke(const Stroke& stroke, const std::vector<Point>& eraser, double radius);

}  // namespace folionix::annot
