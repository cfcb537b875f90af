#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/custom_stamp.hpp"

// The Create Custom Stamp dialog's record, the categories it offers and what confirming adds.
namespace folionix::ui::stamps {

struct CreateStampForm {
    std::string file;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::string category;
    std::string name;
};

// Stamps are kept whole in the settings, so their source is capped.
inline constexpr std::uint64_t max_stamp_file_bytes = 4ull << 20;

// A form for a chosen file: its name without the last extension, the category of the stamp
// added last (or "My stamps").
CreateStampForm form_for_file(std::string file, std::shared_ptr<const std::vector<std::uint8_t>> data,
                              const std::vector<settings::CustomStamp>& saved);

// The refusal of a file too large for a stamp, translated; none when it fits.
std::optional<std::string> size_refusal(std::string_view file, std::uint64_t bytes);

// Every saved category once, in byte order.
std::vector<std::string> category_list(const std::vector<settings::CustomStamp>& saved);

// OK needs a category and a name that are more than white space.
bool stamp_ok(const CreateStampForm& form);

// Takes the form's values out (the form is emptied) and appends the stamp; its index.
std::size_t add_custom_stamp(CreateStampForm& form, std::vector<settings::CustomStamp>& saved);

// Removes a saved stamp; the later ones move up.
void delete_stamp(std::vector<settings::CustomStamp>& saved, std::size_t index);

// The saved stamps by category: each category once, in byte order (so capitals first and an
// empty category before all others), with the indices of its stamps in stored order.
struct StampCategory {
    std::string name;
    std::vector<std::size_t> stamps;
    bool operator==(const StampCategory&) const = default;
};
std::vector<StampCategory> stamp_categories(const std::vector<settings::CustomStamp>& saved);

}  // namespace folionix::ui::stamps
