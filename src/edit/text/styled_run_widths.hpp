// The widths the source set the styled paragraph's runs at: how a re-encoded run is fitted to its
// width on the page, and the word gaps the producer set its justified lines with.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "edit/text/styled_paragraph.hpp"
#include "edit/text/word_gap_rules.hpp"

namespace folionix::edit::styled {

void fit_widths(std::vector<StyledRun>& styled, const StyledFonts& fonts,
                const ParagraphStyle& request, const TextBlock& block,
                const std::map<std::size_t, double>& wide);
ProducerGaps producer_gaps(const TextBlock& block, const std::vector<TextRun>& runs,
                           const StyledFonts& fonts, bool paragraph_continues);

}  // namespace folionix::edit::styled
