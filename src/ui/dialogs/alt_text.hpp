#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"

// The Set Alternate Text dialog's record: the tagged figures of a document as they were when the
// dialog opened, the texts and decorative flags being edited, and the one edit a save makes.
namespace folionix::ui::alt {

struct Figure {
    std::optional<std::uint64_t> page;  // 0-based
    std::optional<std::string> alt;     // current alternate text, UTF-8
    std::uint32_t element = 0;          // object number of the Figure structure element
};

// The Figure elements of the structure tree (through the role map), in tree order; empty for an
// untagged document.
std::vector<Figure> figures(const cos::Document& document);

struct AltTextState {
    std::optional<std::uint64_t> document;
    std::vector<Figure> figures;
    std::vector<std::string> texts;
    std::vector<bool> decorative;
    std::uint64_t index = 0;
};

AltTextState open_state(std::uint64_t document, std::vector<Figure> found);

// One Batch named "Set alternate text" with, in figure order, MarkFigureDecorative for each
// decorative figure and SetAltText for each text that differs from the current one once
// surrounding white space is ignored; none when nothing changed.
std::optional<engine::EditOp> alt_text_edit(const AltTextState& state);

}  // namespace folionix::ui::alt
