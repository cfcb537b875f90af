#pragma once

#include <functional>
#include <string>
#include <string_view>

// What a document tab is called in the tab strip, and the room its title takes there.
namespace folionix::ui {

struct Snapshot;

// Titles longer than this many characters are cut for the tab strip.
inline constexpr std::size_t tab_title_characters = 28;
// Room beside the title for the tab's margins and close button, in points.
inline constexpr float tab_title_extra_width = 64;

// A title of at most 28 characters stays; a longer one keeps 27 and ends in an ellipsis.
std::string shorten_tab_title(std::string_view title);

// What a tab is called: the document's title (its own, when it has one to show, else its name)
// and, for a tab showing an earlier revision or the signed version, which one it is. A title
// that is the name already says so: the name of a snapshot document tells its revision.
std::string tab_title_for(std::string title, std::string_view name, const Snapshot* snapshot);

// The width the tab strip reserves for a title; `measure` lays one line out in the interface
// font at 13 points and returns its width.
float tab_title_width(std::string_view title,
                      const std::function<float(std::string_view)>& measure);

}  // namespace folionix::ui
