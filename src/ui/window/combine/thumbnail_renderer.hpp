#pragma once

#include <memory>

#include "ui/combine/thumbnails.hpp"

namespace folionix::ui::combine {

// A one-worker renderer over the request's bytes and password, for one combine picture.
std::unique_ptr<ThumbnailRenderer> make_thumbnail_renderer(const ThumbnailRequest& request);

}  // namespace folionix::ui::combine
