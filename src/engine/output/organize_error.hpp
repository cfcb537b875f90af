#pragma once

#include "engine/error.hpp"
#include "organize/error.hpp"

namespace folionix::engine {

// A page-organisation failure as the session reports it: its own text, kind Organize.
inline Error organize_error(const organize::Error& error) {
    return Error::wrapped(Error::Kind::Organize, error.to_string());
}

}  // namespace folionix::engine
