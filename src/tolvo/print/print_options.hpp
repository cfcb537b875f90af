#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace folionix::tolvo_print {

// One setting the print dialog records beside the request; the spooler does not read them.
struct PrintSetting {
    std::uint8_t kind = 0;
    std::string key;
    std::string value;
    bool operator==(const PrintSetting&) const = default;
};

inline constexpr std::uint8_t kDuplexOneSided = 0;
inline constexpr std::uint8_t kDuplexLongEdge = 1;
inline constexpr std::uint8_t kDuplexShortEdge = 2;
inline constexpr std::uint8_t kDuplexUnspecified = 255;

// A print request as the dialog hands it over.
struct PrintOptions {
    std::string title;  // the document's name; the spool file is named after it
    std::vector<PrintSetting> settings;
    std::optional<std::string> printer;  // none: the default printer
    std::uint32_t copies = 1;            // 0 is sent as 1, more than 999 as 999
    bool collate = true;
    // Set: the sheets shrink into whatever paper the printer has; clear: the job's paper must
    // exist on the printer as it is.
    bool fit_to_paper = false;
    bool monochrome = false;
    std::uint8_t duplex = kDuplexUnspecified;
};

// Sheets spooled so far, of all.
struct Progress {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    bool operator==(const Progress&) const = default;
};

using ProgressCallback = std::function<void(Progress)>;

enum class TwoSided : std::uint8_t { No, Yes, Unknown };

struct PrinterInfo {
    std::string name;
    bool is_default = false;
    TwoSided two_sided = TwoSided::Unknown;
    bool operator==(const PrinterInfo&) const = default;
};

}  // namespace folionix::tolvo_print
