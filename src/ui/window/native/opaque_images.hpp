#pragma once

#include <cstdint>
#include <unordered_map>

#include <imgui.h>

namespace folionix::ui {

// The textures uploaded with every pixel of full alpha (the page images), each with its size in
// texels: drawn at full alpha, such an image hides what is under it.
using OpaqueImages = std::unordered_map<std::uintptr_t, ImVec2>;

}  // namespace folionix::ui
