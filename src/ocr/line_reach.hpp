#pragma once

#include <vector>

#include "ocr/text_layer.hpp"

namespace folionix::ocr {

// Text readers such as pdftotext build a line from its first word and take into it only the
// words whose baseline (the origin of their first letter) lies within half that word's size
// of its own, across the page's nearer axis. On a long line turned off the page's axes, as on
// a scan turned askew, the words past that reach start a piece of their own, and the reader
// keeps that piece in the block of its line only where the two overlap along the line; apart,
// the piece is read as a column of its own, after the page's other lines. At each such cut,
// where a word space or less lies between the two words, one of them (the longer, and only one
// at least twice as long as the stretch) is stretched along the line over the gap to a
// quarter of the size past the other: the piece then joins its line's block, whose lines are
// read by their baselines, so the piece follows the words before it. Words that follow each
// other along one baseline make a line; a line that a word of another line could carry on
// into, for the reader, is left as it is, since the reader cuts it elsewhere.
void bridge_reach_cuts(std::vector<PlacedWord>& words);

}  // namespace folionix::ocr
