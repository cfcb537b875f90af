/*
 * Turns an Error into the user's text: TooLarge names both limits, counting a megapixel as 2^20
 * pixels, and Decode repeats the stored detail.
 */
#include "codec/error.hpp"

#include "codec/limits.hpp"

namespace folionix::codec {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::TooLarge:
            return fmt::format("the picture is larger than {} pixels a side or {} megapixels",
                               kMaxSide, kMaxPixels >> 20);
        case Kind::Decode:
            return detail_;
    }
    return {};
}

}  // namespace folionix::codec
