/*
 * Turns a chosen file into a saved stamp and groups the saved stamps by category. form_for_file
 * fills the form, stamp_ok judges it, and add_custom_stamp moves it into the caller's list without
 * checking again, so stamp_ok has to be asked first. Stamps are known by their index in that list,
 * so indices taken before a deletion may no longer fit.
 */
#include "ui/dialogs/stamp_dialog.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::stamps {

CreateStampForm form_for_file(std::string file, std::shared_ptr<const std::vector<std::uint8_t>> data,
                              const std::vector<settings::CustomStamp>& saved) {
    CreateStampForm form;
    // Only the last dot counts: "seal.v2.pdf" gives "seal.v2", while ".pdf" gives an empty name,
    // which stamp_ok refuses.
    const std::size_t dot = file.rfind('.');
    form.name = dot == std::string::npos ? file : file.substr(0, dot);
    form.file = std::move(file);
    form.data = std::move(data);
    form.category = saved.empty() ? std::string("My stamps") : saved.back().category;
    return form;
}

std::optional<std::string> size_refusal(std::string_view file, std::uint64_t bytes) {
    if (bytes <= max_stamp_file_bytes)
        return std::nullopt;
    // Shifting right by 20 turns the cap from bytes into the 4 shown as MB.
    return i18n::fill_placeholders(
        i18n::tr("{file} is too large for a stamp (at most {n} MB)"),
        {{"file", std::string(file)}, {"n", std::to_string(max_stamp_file_bytes >> 20)}});
}

std::vector<std::string> category_list(const std::vector<settings::CustomStamp>& saved) {
    std::vector<std::string> list;
    for (const settings::CustomStamp& stamp : saved)
        list.push_back(stamp.category);
    // unique drops only neighbouring repeats, so the sort must come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

bool stamp_ok(const CreateStampForm& form) {
    return !base::trim_white_space(form.category).empty() &&
           !base::trim_white_space(form.name).empty();
}

std::size_t add_custom_stamp(CreateStampForm& form, std::vector<settings::CustomStamp>& saved) {
    // The exchange leaves a blank form with a null data pointer, ready for the next stamp.
    CreateStampForm taken = std::exchange(form, CreateStampForm{});
    settings::CustomStamp stamp;
    stamp.category = std::string(base::trim_white_space(taken.category));
    stamp.name = std::string(base::trim_white_space(taken.name));
    stamp.file = std::move(taken.file);
    stamp.data = std::move(taken.data);
    stamp.page = 0;
    saved.push_back(std::move(stamp));
    return saved.size() - 1;
}

void delete_stamp(std::vector<settings::CustomStamp>& saved, std::size_t index) {
    if (index < saved.size())
        saved.erase(saved.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<StampCategory> stamp_categories(const std::vector<settings::CustomStamp>& saved) {
    std::vector<StampCategory> categories;
    for (std::string& name : category_list(saved)) {
        StampCategory category{std::move(name), {}};
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // The match is exact, so "Office" and "office" are two categories.
            if (saved[i].category == category.name) category.stamps.push_back(i);
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace folionix::ui::stamps
