// HarfBuzz's subsetting functions that the program calls, each forwarding to the library's own,
// so that libharfbuzz-subset is loaded by the first font subset (an embedded font written)
// instead of at every start. See base/forwarded_library.hpp.
#include <hb-subset.h>

#include "base/forwarded_library.hpp"

namespace {

folionix::base::SharedLibrary& subset_library() {
    static folionix::base::SharedLibrary library("libharfbuzz-subset.so.0");
    return library;
}

}  // namespace

FOLIONIX_FORWARD(subset_library(), hb_subset_input_t*, hb_subset_input_create_or_fail, (), ())
FOLIONIX_FORWARD(subset_library(), void, hb_subset_input_destroy, (hb_subset_input_t * input),
                 (input))
FOLIONIX_FORWARD(subset_library(), hb_set_t*, hb_subset_input_glyph_set,
                 (hb_subset_input_t * input), (input))
FOLIONIX_FORWARD(subset_library(), void, hb_subset_input_set_flags,
                 (hb_subset_input_t * input, unsigned value), (input, value))
FOLIONIX_FORWARD(subset_library(), hb_face_t*, hb_subset_or_fail,
                 (hb_face_t * source, const hb_subset_input_t* input), (source, input))
FOLIONIX_FORWARD(subset_library(), hb_set_t*, hb_subset_input_set,
                 (hb_subset_input_t * input, hb_subset_sets_t set_type), (input, set_type))
