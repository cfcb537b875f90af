#include "engine/office/picture_grids.hpp"

#include <algorithm>
#include <map>

namespace folionix::engine::office {
namespace {

// Pictures this close (a share of the smaller one's side) stand in one grid: photos of a
// contact sheet with their names between them.
constexpr double kGridGap = 0.5;
// A grid holds at least this many rows and columns of pictures.
constexpr std::size_t kGridSide = 3;
// Past this many pictures a page's are not grouped, which costs their square.
constexpr std::size_t kMostGridPictures = 4000;

bool in_one_grid(const PageImage& a, const PageImage& b) {
    const double across = std::max(a.x0, b.x0) - std::min(a.x1, b.x1);
    const double down = std::max(a.y0, b.y0) - std::min(a.y1, b.y1);
    const double reach_x = kGridGap * std::min(a.x1 - a.x0, b.x1 - b.x0);
    const double reach_y = kGridGap * std::min(a.y1 - a.y0, b.y1 - b.y0);
    return across <= reach_x && down <= reach_y;
}

// How many distinct places the middles take along one axis, within `tolerance` of each other.
std::size_t distinct_places(std::vector<double> middles, double tolerance) {
    std::ranges::sort(middles);
    std::size_t places = 0;
    for (std::size_t i = 0; i < middles.size(); ++i)
        if (i == 0 || middles[i] - middles[i - 1] > tolerance) ++places;
    return places;
}

}  // namespace

std::vector<std::array<double, 4>> picture_grids(std::span<const PageImage> pictures) {
    std::vector<std::array<double, 4>> out;
    if (pictures.size() < kGridSide * kGridSide || pictures.size() > kMostGridPictures) return out;
    std::vector<std::size_t> parent(pictures.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            if (in_one_grid(pictures[i], pictures[j])) parent[root(j)] = root(i);
    std::map<std::size_t, std::vector<const PageImage*>> groups;
    for (std::size_t i = 0; i < pictures.size(); ++i) groups[root(i)].push_back(&pictures[i]);
    for (const auto& [key, members] : groups) {
        if (members.size() < kGridSide * kGridSide) continue;
        std::vector<double> xs, ys;
        double narrowest = members.front()->x1 - members.front()->x0;
        double lowest = members.front()->y1 - members.front()->y0;
        std::array<double, 4> box{members.front()->x0, members.front()->y0, members.front()->x1,
                                  members.front()->y1};
        for (const PageImage* p : members) {
            xs.push_back((p->x0 + p->x1) / 2);
            ys.push_back((p->y0 + p->y1) / 2);
            narrowest = std::min(narrowest, p->x1 - p->x0);
            lowest = std::min(lowest, p->y1 - p->y0);
            box = {std::min(box[0], p->x0), std::min(box[1], p->y0), std::max(box[2], p->x1),
                   std::max(box[3], p->y1)};
        }
        if (distinct_places(xs, narrowest / 2) >= kGridSide &&
            distinct_places(ys, lowest / 2) >= kGridSide)
            out.push_back(box);
    }
    return out;
}


}  // namespace folionix::engine::office
