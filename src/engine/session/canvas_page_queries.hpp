// What the canvas and the content editor ask of a page: its text runs and paragraphs (the
// paragraphs cached, as the editor asks for them every frame) and the image under a point. The
// fonts a preview draws with are `page_font_programs`.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/text/text_block_at.hpp"
#include "edit/text/text_run.hpp"
#include "engine/session/open_document.hpp"
#include "geom/point.hpp"

namespace folionix::engine {

// The page's text runs as the paragraph editor collects them, read from a scratch copy; empty
// for an unparsed document or a page the editor can't read.
std::vector<edit::TextRun> page_text_lines(const OpenDocument& doc, std::uint64_t page);

// Copies of the page's paragraphs. The last page asked for is kept per document until the
// document's state changes, so asking again each frame costs a look-up. Empty on failure.
std::vector<edit::TextBlock> page_text_blocks(const OpenDocument& doc, std::uint64_t page);

// The page's `block`-th paragraph for editing, laid out with `options` when they set a text or a
// style: "the document can't be read" for an unparsed document, "text block does not exist" when
// the paragraph no longer holds `expected`, the editor's error text, or the message of a failure
// inside the editor (caught, so that reading a paragraph can't end the program).
std::expected<edit::TextBlockForEditing, std::string> text_block_at(
    const OpenDocument& doc, std::uint64_t page, std::uint64_t block, std::string_view expected,
    const edit::TextBlockOptions& options = {});

// How many times paragraphs were worked out rather than taken from the cache (for tests).
std::uint64_t page_text_block_computations();

// The index of the topmost image drawing under the point (page units): the last one drawn that
// holds the point in its box, borders included, and is a picture or grouped artwork holding a
// picture. None when nothing qualifies or the page can't be read.
std::optional<std::size_t> object_at(const OpenDocument& doc, std::uint64_t page, geom::Point at);

}  // namespace folionix::engine
