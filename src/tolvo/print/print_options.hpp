#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folionix::tolvo_print {

inline constexpr std::uint8_t kDuplexOneSided = 0;
inline constexpr std::uint8_t kDuplexLongEdge = 1;
inline constexpr std::uint8_t kDuplexShortEdge = 2;
inline constexpr std::uint8_t kDuplexUnspecified = 255;

// A print request as the dialog hands it over.
struct PrintOptions {
    std::string title;  // the document's name; the spool file is named after it
    // Options for the printer as name and value: its own options chosen for it, then the paper
    // by its form name ("media", "A4"). The job's own choices below win over an option of the
    // same name; a paper name the printer lacks, or of another size than the sheets, gives way
    // to the printer's paper of the sheets' size.
    std::vector<std::pair<std::string, std::string>> printer_options;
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

// One choice of a driver setting: the value sent with a job and the driver's label for it.
struct DriverChoice {
    std::string value;
    std::string label;
    bool operator==(const DriverChoice&) const = default;
};

// One of the printer driver's own settings, as its driver describes it: the group it sits in
// (the driver's label of the group; settings of one group come one after another), the option's
// name sent with a job, its label, its choices and the queue's default choice.
struct DriverSetting {
    std::string group;
    std::string name;
    std::string label;
    std::vector<DriverChoice> choices;
    std::string default_value;
    bool operator==(const DriverSetting&) const = default;
};

}  // namespace folionix::tolvo_print
