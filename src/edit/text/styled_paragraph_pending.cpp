// The styled paragraph rewrite (style ranges, document fonts, several runs to a line) is not
// part of this build yet: paragraphs that need it refuse cleanly and the document stays as it was.
#include "edit/text/text_block_edit.hpp"

namespace folionix::edit {

Result<void> rewrite_styled_paragraph(cos::Document&, std::size_t, const TextBlock&,
                                      const std::vector<TextRun>&,
                                      const std::optional<std::string>&, const TextBlockEdit&) {
    return std::unexpected(Error::message(
        "this paragraph needs the styled rewrite, which isn't available yet; edit it without "
        "formatting parts of it or choose a standard font"));
}

}  // namespace folionix::edit
