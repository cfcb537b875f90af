#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "cos/object_id.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::engine {

// The biggest picture found so far in grouped artwork: its area in pixels and its object.
struct FoundImage {
    std::uint64_t area = 0;
    cos::ObjectId id;
};
using LargestImage = std::optional<FoundImage>;

// Forms nested deeper than this below the starting resources are not searched.
inline constexpr std::uint32_t kMaxArtworkDepth = 12;

// Updates `best` with the largest image among the referenced XObjects of the resources and of
// the forms they draw, depth first in stored order; on equal areas the first found stays.
void largest_image_in_resources(const cos::Document& document, const cos::Dictionary& resources,
                                std::uint32_t depth, cos::ObjectIdSet& visited, LargestImage& best);

// The largest image drawn by the form numbered `form`, searched from the form's own resources
// with the form counted as visited; none when it draws no picture.
LargestImage largest_image_in_artwork(const cos::Document& document, cos::ObjectId form);

// A copy of the resources dictionary of the stream numbered `number`, or nothing.
std::optional<cos::Dictionary> object_resources(const cos::Document& document,
                                                std::uint32_t number);

}  // namespace folionix::engine
