#pragma once

#include <functional>
#include <string>
#include <string_view>

// What a document tab is called in the tab strip, and the room its title takes there.
namespace folionix::ui {

struct SnapshotSource;

// Titles longer than this many characters are cut for the tab strip.
inline constexpr std::size_t tab_title_characters = 28;
// Room beside the title for the tab's margins and close button, in points.
inline constexpr float tab_title_extra_width = 64;

// A title of at most 28 characters stays; a longer one keeps 27 and ends in an ellipsis. The
// " (revision N)" or " (signed version)" a snapshot tab ends in is kept whole after the cut.
std::string shorten_tab_title(std::string_view title);

// How many bytes at the end of a tab title say which version a snapshot tab shows; 0 for none.
std::size_t tab_version_suffix_size(std::string_view title);

// A title as one line of plain text: line breaks and tabs become spaces; other control
// characters and the bidirectional embedding, override and isolate marks are dropped, so that
// a document's Title can neither break the tab into lines, reorder its letters nor end the
// window title early (a NUL).
std::string tab_title_text(std::string_view title);

// What a tab is called: the document's title (its own, when it has one to show, else its name)
// and, for a tab showing an earlier revision or the signed version, which one it is. A title
// that is the name already says so: the name of a snapshot document tells its revision.
std::string tab_title_for(std::string title, std::string_view name, const SnapshotSource* snapshot);

// The width the tab strip reserves for a title; `measure` lays one line out in the interface
// font at 13 points and returns its width.
float tab_title_width(std::string_view title,
                      const std::function<float(std::string_view)>& measure);

}  // namespace folionix::ui
