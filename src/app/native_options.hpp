#pragma once

#include "ui/window/window.hpp"

namespace folionix::app {

// The main window's options: title, sizes, identifier, file drops, the built-in icon, the
// storage file in the data folder and the back end asked for.
ui::WindowOptions native_options(bool gpu);

}  // namespace folionix::app
