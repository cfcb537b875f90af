#pragma once

#include <cstddef>

namespace folionix::annot {

// Clouds and squiggly lines multiply their input (up to 10,000 pieces per edge or quadrilateral,
// with no limit on edges), and appearances are built for every comment that lacks one when a
// page is drawn. One budget per appearance keeps a crafted comment from asking for gigabytes of
// content: past it the builder gives no stream and the comment stays as stored.
inline constexpr std::size_t kMaxAppearancePathPieces = 1'000'000;

class PathBudget {
  public:
    PathBudget() = default;
    explicit PathBudget(std::size_t pieces) : left_(pieces) {}

    // Takes `pieces` from the budget; false (taking nothing) when too few are left.
    bool take(std::size_t pieces) {
        if (pieces > left_)
            return false;
        left_ -= pieces;
        return true;
    }

  private:
    std::size_t left_ = kMaxAppearancePathPieces;
};

}  // namespace folionix::annot
