#pragma once

// util.scand's reading of a date text by a util.printd format: the same tokens (yyyy, yy, mmmm,
// mmm, mm, m, dddd, ddd, dd, d, HH, H, hh, h, MM, M, ss, s, tt, t), read back.

#include <optional>
#include <string_view>

namespace folionix::js {

struct ScannedDate {
    int year = 0;
    int month = 0;  // 0 to 11
    int day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// The date the text gives by the format; none when the text does not follow the format or
// names no real date. Parts the format leaves out are taken from `today` (the date) or are 0
// (the time).
std::optional<ScannedDate> scan_date(std::string_view format, std::string_view text,
                                     const ScannedDate& today);

}  // namespace folionix::js
