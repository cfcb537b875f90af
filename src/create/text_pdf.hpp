#pragma once

#include <string_view>

#include "cos/document.hpp"
#include "create/error.hpp"

namespace folionix::create {

// Every caller sets text on US Letter at 11 points.
inline constexpr double kLetterWidth = 612;
inline constexpr double kLetterHeight = 792;
inline constexpr double kTextSize = 11;

// The text set in Helvetica with WinAnsiEncoding inside 72-point margins, wrapped and broken into
// pages, a form feed starting a new page; one content stream per page. A size that is not finite
// or not above 0 is 11, others are held to 4...72. Characters WinAnsi lacks are the caller's
// matter (they come out as "?").
Result<cos::Document> layout_text_pages(std::string_view title, std::string_view text,
                                        double width, double height, double size);

// For text the system writes itself: each character Helvetica can't draw is written as its code
// point in brackets, under a note saying so.
Result<cos::Document> text_to_pdf(std::string_view title, std::string_view text, double width,
                                  double height, double size);

// For a user's text file or clipboard: set in Helvetica when it draws every character, else in
// an installed face that draws them all, embedded; a character no installed face draws refuses
// the whole text, naming its line.
Result<cos::Document> text_file_to_pdf(std::string_view title, std::string_view text,
                                       double width, double height, double size);

}  // namespace folionix::create
