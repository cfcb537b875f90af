/*
 * Builds the rows afresh from the tab's flags and changes nothing itself.
 */
#include "ui/canvas/page_display_menu.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui::chrome {

// Both radio rows read `two_page`, so exactly one is selected. The cover row keeps its tick while
// disabled in single-page view.
std::vector<PageDisplayItem> page_display_items(const DocumentTab& tab) {
    using Kind = PageDisplayItem::Kind;
    return {
        {Kind::Label, i18n::tr("Page display"), "", false, true},
        {Kind::Radio, i18n::tr("Single page"), "view.layout.single", !tab.two_page, true},
        {Kind::Radio, i18n::tr("Two-page view"), "view.layout.two_up", tab.two_page, true},
        {Kind::Checkbox, i18n::tr("Continuous scrolling"), "view.continuous", tab.continuous, true},
        {Kind::Checkbox, i18n::tr("Show cover page in two-page view"), "view.layout.cover",
         tab.cover_page, tab.two_page},
    };
}

}  // namespace folionix::ui::chrome
