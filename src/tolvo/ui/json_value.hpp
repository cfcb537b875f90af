#pragma once

#include "tolvo/ui/error.hpp"

#include <nlohmann/json_fwd.hpp>

#include <expected>

// The JSON value and the readers' result by name only, for headers that declare readers and
// writers of stored records: the JSON library's full header is heavy, and only the files that
// build or read values need it (tolvo/ui/json_read.hpp).
namespace folionix::tolvo_ui::read {

// Objects are std::map underneath, so members always come out in ascending byte order of keys.
using Json = nlohmann::json;

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::tolvo_ui::read
