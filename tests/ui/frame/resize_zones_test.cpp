#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/frame/resize_zones.hpp"

namespace folionix::ui::frame {
namespace {

// The edges of the zones that hold the point, in zone order.
std::vector<ResizeEdge> edges_at(const std::array<ResizeZone, 12>& zones, float x, float y) {
    std::vector<ResizeEdge> edges;
    for (const ResizeZone& z : zones) {
        if (!z.rect.empty() && x >= z.rect.left && x < z.rect.right && y >= z.rect.top &&
            y < z.rect.bottom)
            edges.push_back(z.edge);
    }
    return edges;
}

std::optional<ResizeEdge> zone_at(const std::array<ResizeZone, 12>& zones, float x, float y) {
    const std::vector<ResizeEdge> edges = edges_at(zones, x, y);
    return edges.empty() ? std::nullopt : std::optional(edges.front());
}

TEST(ResizeZones, CornersAreTwoArmsAndEdgesLieBetween) {
    const auto zones = resize_zones(0, 0, 800, 600);
    struct Case {
        float x, y;
        std::optional<ResizeEdge> edge;
    };
    const Case cases[] = {
        {2, 2, ResizeEdge::NorthWest},    // the top arm
        {2, 14, ResizeEdge::NorthWest},   // the side arm below it
        {15, 4, ResizeEdge::NorthWest},
        {17, 2, ResizeEdge::North},
        {798, 10, ResizeEdge::NorthEast},
        {400, 598, ResizeEdge::South},    // middle of the bottom edge
        {2, 300, ResizeEdge::West},
        {797, 300, ResizeEdge::East},
        {790, 597, ResizeEdge::SouthEast},
        {3, 590, ResizeEdge::SouthWest},
        {400, 300, std::nullopt},         // inside: no zone
        {6, 300, std::nullopt},           // just past the edge's thickness
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone_at(zones, c.x, c.y), c.edge) << c.x << "," << c.y;
        // The window draws each zone as an item of its own: in a window of ordinary size a
        // point lies in one zone at most.
        EXPECT_LE(edges_at(zones, c.x, c.y).size(), 1u) << c.x << "," << c.y;
    }
}

TEST(ResizeZones, ANarrowWindowSkipsItsEdgeZonesButKeepsCorners) {
    const auto zones = resize_zones(10, 10, 40, 200);
    // 30 points wide: the top and bottom edge zones have no width, none is inside out
    EXPECT_TRUE(zones[8].rect.empty());
    EXPECT_TRUE(zones[9].rect.empty());
    EXPECT_EQ(zones[8].rect.right, zones[8].rect.left);
    EXPECT_FALSE(zones[0].rect.empty());
    for (const ResizeZone& z : resize_zones(0, 0, 3, 3)) {
        EXPECT_GE(z.rect.right, z.rect.left);
        EXPECT_GE(z.rect.bottom, z.rect.top);
    }
    EXPECT_EQ(zone_at(zones, 25, 12), ResizeEdge::NorthWest);
}

}  // namespace
}  // namespace folionix::ui::frame
