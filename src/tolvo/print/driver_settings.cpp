#include "tolvo/print/driver_settings.hpp"

#include <unistd.h>

#include <array>
#include <string>

#include "tolvo/print/cups_api.hpp"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace folionix::tolvo_print {

namespace {

// Settings the dialog's own rows stand for: the paper goes as "media", two-sided as "sides",
// and the server turns those into these options of the driver.
constexpr std::array<std::string_view, 4> kDialogOwned{"PageSize", "PageRegion", "Duplex",
                                                       "PageSetup"};

bool dialog_owned(std::string_view keyword) {
    for (const std::string_view owned : kDialogOwned)
        if (keyword == owned)
            return true;
    return false;
}

void add_group(const ppd_group_t& group, std::vector<DriverSetting>& out) {
    const std::string name = group.text[0] != '\0' ? group.text : group.name;
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& option = group.options[i];
        if (dialog_owned(option.keyword) || option.num_choices <= 0)
            continue;
        DriverSetting setting{name, option.keyword,
                              option.text[0] != '\0' ? option.text : option.keyword,
                              {},
                              option.defchoice};
        for (int c = 0; c < option.num_choices; ++c) {
            const ppd_choice_t& choice = option.choices[c];
            // "Custom" asks for typed values the dialog has no field for.
            if (std::string_view(choice.choice) == "Custom")
                continue;
            setting.choices.push_back(
                {choice.choice, choice.text[0] != '\0' ? choice.text : choice.choice});
        }
        if (!setting.choices.empty())
            out.push_back(std::move(setting));
    }
    for (int s = 0; s < group.num_subgroups; ++s)
        add_group(group.subgroups[s], out);
}

}  // namespace

std::vector<DriverSetting> driver_settings(std::string_view printer) {
    std::vector<DriverSetting> settings;
    const CupsApi* api = cups_api();
    if (api == nullptr || printer.empty())
        return settings;
    const std::string name(printer);
    // A copy of the queue's description in a temporary file, removed once read.
    const char* file = api->get_ppd2(CUPS_HTTP_DEFAULT, name.c_str());
    if (file == nullptr)
        return settings;
    const std::string path = file;
    if (ppd_file_t* ppd = api->ppd_open_file(path.c_str())) {
        for (int g = 0; g < ppd->num_groups; ++g)
            add_group(ppd->groups[g], settings);
        api->ppd_close(ppd);
    }
    ::unlink(path.c_str());
    return settings;
}

}  // namespace folionix::tolvo_print
