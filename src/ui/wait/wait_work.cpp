/*
 * Fills in the wait card for saving a file, including the stop label and command that give the
 * card its button.
 */
#include "ui/wait/wait_work.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui {

WaitCard saving_card(std::string_view file_name) {
    WaitCard card;
    // The job and the stop command are fixed identifiers for automation, so unlike the labels they
    // are not translated.
    card.job = "save";
    card.title =
        i18n::fill_placeholders(i18n::tr("Saving {name}"), {{"name", std::string(file_name)}});
    card.stop_label = i18n::tr("Cancel");
    card.stopping_label = i18n::tr("Cancelling");
    card.stop_command = "save.cancel";
    return card;
}

}  // namespace folionix::ui
