#include "engine/edit_op.hpp"

// The copy of an edit operation is its copy constructor; this unit keeps the header compiled
// into the module so that a broken record shows up in the module's own build.
namespace folionix::engine {

static_assert(std::is_copy_constructible_v<EditOp>);

}  // namespace folionix::engine
