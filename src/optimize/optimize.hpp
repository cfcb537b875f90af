#pragma once

#include "cos/document.hpp"
#include "optimize/error.hpp"
#include "optimize/options.hpp"

namespace folionix::optimize {

// Makes the document smaller in place, in a fixed order: fragment merge, image recompression,
// unused-XObject sweep, the discards, the link and destination sweeps, stream encoding. The
// callback hears progress until the XObject sweep is over and cancels with false; a failed or
// cancelled run leaves its changes in the document, which the caller discards.
Result<Report> optimize(cos::Document& document, const Options& options,
                        const ProgressFn& progress);

}  // namespace folionix::optimize
