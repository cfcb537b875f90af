#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "filters/decode_params.hpp"
#include "filters/step.hpp"

namespace folionix::filters::predictor {

// Undoes the TIFF (2) or PNG (10 to 15) predictor named by `params` on the output of the filter
// `filter_name`, which is also the name its errors carry. Predictor 1 returns the data unchanged.
StepResult apply(const DecodeParams& params, std::vector<std::uint8_t> data,
                 std::string_view filter_name);

// Runs the predictor after the decoder of `filter_name`. A decoder that met damaged data still
// hands on its predicted beginning, and its own error is the one reported; a predictor failure
// there only changes which bytes are handed on.
StepResult apply_after(const DecodeParams& params, StepResult decoded,
                       std::string_view filter_name);

}  // namespace folionix::filters::predictor
