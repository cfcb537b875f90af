#pragma once

// The state of one interpreter call, shared by the handler files of the walk.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/text/interpreter_state.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit::walk {

// A marked-content sequence that may carry ActualText.
struct ActualTextSpan {
    std::size_t first_record = 0;
    std::size_t bdc_index = 0;
    std::optional<std::string> text;
};

inline constexpr std::size_t kMaxOpenMarks = 256;
inline constexpr std::size_t kMaxActualTextBytes = 4'000'000;

struct TextWalk {
    const cos::Document& document;
    const cos::Dictionary& fonts;
    FontCache& cache;
    InterpreterState& state;
    std::vector<XObjectUse>* xobject_uses = nullptr;
    const cos::Dictionary* properties = nullptr;

    geom::Matrix tm;
    geom::Matrix tlm;
    TextState bt_state;
    std::size_t bt_index = 0;
    std::uint64_t bt_count = 0;
    std::vector<ActualTextSpan> spans;
    std::vector<ShownText> records;
    // Each font's space advance per unit of font size, found at its first string shown.
    std::unordered_map<const fonts::PdfFont*, double> space_widths{};
};

// q, Q, cm, BT, T*, Td, TD, Tm, text state, Tf, fill colour and Do; false for other operators.
bool apply_state_operator(TextWalk& walk, const content::Operation& op, std::size_t index);
// T* as the apostrophe and double-quote operators use it.
void next_line(TextWalk& walk);
// Tj, TJ, ' and ".
void show_text(TextWalk& walk, const content::Operation& op, std::size_t index);
// BDC and BMC.
void open_marked_content(TextWalk& walk, const content::Operation& op, std::size_t index);
// EMC.
void close_marked_content(TextWalk& walk, std::size_t index);
// Gives each record of a chain of single-code records the typical gap between its letters.
void measure_letter_chains(std::vector<ShownText>& records);

// A number operand as a double.
std::optional<double> number_of(const cos::Object& object);

}  // namespace folionix::edit::walk
