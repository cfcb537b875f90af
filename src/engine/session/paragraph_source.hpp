// A paragraph of a page as the content editor previews it: the paragraph, the page's runs it
// refers to and the page's embedded font programs, read together so the run numbers agree.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/text/document_fonts.hpp"
#include "edit/text/kept_word_codes.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/text_block_at.hpp"
#include "edit/text/text_run.hpp"
#include "engine/session/open_document.hpp"
#include "i18n/lookup.hpp"

namespace folionix::engine {

struct ParagraphSource {
    edit::TextBlock block;
    std::vector<edit::TextRun> runs;  // every run of the page, as the paragraph numbers them
};

// The refusal of a paragraph showing glyphs whose font doesn't say which characters they are,
// in English without a translator (as `paragraph_source` gives it).
std::string unreadable_font_refusal(const i18n::Translate& translate = {});

// A paragraph read for editing (`text_block_at`) as the content editor takes it; the refusal
// when it shows glyphs whose font doesn't say which characters they are.
std::expected<ParagraphSource, std::string> editable_paragraph(edit::TextBlockForEditing read);

// The page's paragraph with its runs, expected to hold what the canvas shows under its number;
// the error's display text when the page can't be read, has no such paragraph, or shows glyphs
// in it whose font doesn't say which characters they are.
std::expected<ParagraphSource, std::string> paragraph_source(const OpenDocument& doc,
                                                             std::uint64_t page,
                                                             std::uint64_t block);

// The weight and slant the commit sets each run's typed letters in (numbered as `source.runs`):
// read from the font's program and descriptor as well as its name, as "NimbusRomNo9L-Medi" has
// no bold word yet its program says it is bold. Fonts of a form's own resources keep their
// name's words.
struct RunWeight {
    bool bold = false;
    bool italic = false;
};
std::vector<RunWeight> paragraph_run_weights(const OpenDocument& doc, std::uint64_t page,
                                             const ParagraphSource& source);

// How retyping the paragraph to `text` (its lines joined as the paragraph's text joins them)
// sets its lines; none when it can't be told or the paragraph is rewritten the general way.
std::optional<edit::RetypePlan> paragraph_retype_plan(const OpenDocument& doc, std::uint64_t page,
                                                      std::uint64_t block, std::string_view text);
// The same, on a copy of the document of its own (read and changed only here), so that it can be
// made away from the window's thread.
std::optional<edit::RetypePlan> paragraph_retype_plan(cos::Document scratch, std::uint64_t page,
                                                      std::uint64_t block, std::string_view text);

// The paragraph's words shown in glyphs of their own, by font resource (see
// edit::paragraph_kept_codes), read on a copy of the document of its own so that they can be
// read away from the window's thread.
std::map<std::string, edit::KeptWords, std::less<>> paragraph_kept_codes(cos::Document scratch,
                                                                         std::uint64_t page,
                                                                         std::uint64_t block);

// Whether retyping the paragraph to `text` (its lines joined as the paragraph's text joins them)
// would take its last line into the text below it; false when it can't be told. A paragraph the
// retyping can't plan is edited on a copy to tell, unless `tried` gives what such an edit of
// `text` already found (`edit_runs_into_text_below`).
bool paragraph_text_overflows(const OpenDocument& doc, std::uint64_t page, std::uint64_t block,
                              std::string_view text, std::optional<bool> tried = std::nullopt);

// Whether an edit of the paragraph to `text` drew its new lines lower than the top of the text
// below it, or than `page_bottom` (the page's bottom edge); `before` and `after` are the page's
// runs before the edit (as the paragraph numbers them) and after it.
bool edit_runs_into_text_below(const edit::TextBlock& block,
                               const std::vector<edit::TextRun>& before,
                               const std::vector<edit::TextRun>& after, std::string_view text,
                               double page_bottom);

// The y of the page's bottom edge (its crop box), in page space; minus infinity for a page the
// document doesn't have.
double page_bottom_edge(const cos::Document& document, std::uint64_t page);

// The page's embedded font programs, of every kind, that a preview draws the page's text with;
// empty when there are none or the page can't be read.
std::vector<edit::DocumentFont> page_font_programs(const OpenDocument& doc, std::uint64_t page);

}  // namespace folionix::engine
