#pragma once

#include "render/mupdf/mupdf_context.hpp"

namespace folionix::render::mupdf {

// The head of a device that hands every call on to `target`. Devices that change or watch some
// calls start with it, install the pass-through with forward_everything, then replace the few
// callbacks they care about; each of those still ends by calling `target`.
struct ForwardingDevice {
    fz_device super;
    fz_device* target;
};

inline ForwardingDevice* forwarding(fz_device* dev) {
    return reinterpret_cast<ForwardingDevice*>(dev);
}

// Sets every drawing callback of `dev` (a ForwardingDevice) to pass the call on unchanged.
void forward_everything(fz_device* dev);

}  // namespace folionix::render::mupdf
