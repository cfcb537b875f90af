#pragma once

#include <span>
#include <string>

#include "organize/view_settings.hpp"

// The choices of the Initial View page of Document Properties whose lists the page opens.
namespace folionix::ui::dialogs {

// A named magnification as the page offers it, its label translated.
struct MagnificationEntry {
    folionix::organize::Magnification::Kind kind{};
    std::string label;
};

// The named magnifications, then 50, 75, 125, 150 and 200 %: the one equal to `bound` shown
// selected; choosing another stores it and marks the row edited.
void magnification_choices(std::span<const MagnificationEntry> named,
                           folionix::organize::Magnification& bound);

// "Show:" File Name or Document Title, for the viewer's window title.
void title_display_choice(bool& display_doc_title);

}  // namespace folionix::ui::dialogs
