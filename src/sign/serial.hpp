#pragma once

#include <algorithm>

#include "sign/bytes.hpp"

namespace folionix::sign {

// A serial number's content octets with one leading 0x00 removed when there are two or more, so
// that a serial written with and without its sign octet compares equal (00 00 05 gives 00 05).
inline ByteView normalized_serial(ByteView serial) {
    return serial.size() >= 2 && serial[0] == 0 ? serial.subspan(1) : serial;
}

inline bool same_serial(ByteView a, ByteView b) {
    a = normalized_serial(a);
    b = normalized_serial(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace folionix::sign
