#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "geom/matrix.hpp"
#include "optimize/error.hpp"
#include "optimize/options.hpp"

// Pictures that a page draws as a stack of abutting strips become one image.
namespace folionix::optimize::fragments {

// A merged picture holds at most this many pixels.
inline constexpr std::uint64_t MAX_MERGED_PIXELS = 80000000;
// Fewer strips than this are left as they are.
inline constexpr std::size_t MIN_FRAGMENTS = 4;

// One "q cm… Do Q" group: the combined matrix, the index after its Q and the XObject's name.
struct Placement {
    geom::Matrix matrix;
    std::size_t end = 0;
    std::string name;
};

struct Fragment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cos::ObjectId id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Merges each stack of at least four strips on the page's own content into one Flate image
// named "FXMerged…", rewriting the page's content as one stream. The strips' objects stay. The
// number of fragments replaced.
Result<std::uint64_t> merge_image_fragments(cos::Document& document, cos::ObjectId page,
                                            Report& report, const ProgressFn& progress);

std::optional<Placement> find_placement(const std::vector<content::Operation>& operations,
                                        std::size_t index);

// Whether the fragments form one column of abutting strips; sorts them top first once their
// edges line up.
bool sort_stack(std::vector<Fragment>& fragments);

// Sets name → image in the resources' /XObject, made a direct dictionary.
void add_xobject_name(cos::Dictionary& resources, std::string_view name, cos::ObjectId image);

}  // namespace folionix::optimize::fragments
