#include "edit/text/source_font_text.hpp"
#include "edit/text/text_state_restatement.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::edit {

cos::Object state_number(double value) {
    if (std::isfinite(value) && std::abs(value) < 1e15 && std::trunc(value) == value)
        return cos::Object(static_cast<std::int64_t>(value));
    return std::isfinite(value) ? cos::Object(value) : cos::Object(std::int64_t{0});
}

std::vector<content::Operation> text_state_ops(const TextRunState& state) {
    std::vector<content::Operation> ops;
    if (state.font_resource)
        ops.push_back(content::Operation::make(
            "Tf", {cos::Object::name(*state.font_resource), state_number(state.font_size)}));
    ops.push_back(content::Operation::make("Tc", {state_number(state.char_spacing)}));
    ops.push_back(content::Operation::make("Tw", {state_number(state.word_spacing)}));
    // Kept as a percentage the page could have written: 0.85 × 100 is not 85 exactly.
    ops.push_back(content::Operation::make("Tz", {content_number(state.horizontal_scale * 100)}));
    ops.push_back(content::Operation::make("TL", {state_number(state.leading)}));
    ops.push_back(content::Operation::make("Ts", {state_number(state.rise)}));
    for (const content::Operation& colour : state.fill_colour_ops)
        ops.push_back(content::Operation::make(colour.op, colour.operands));
    return ops;
}

void extend_operation_set(OperationSet& set, const std::vector<std::size_t>& leading,
                          const std::vector<const TextRun*>& runs,
                          const std::vector<std::size_t>& trailing) {
    set.insert(leading.begin(), leading.end());
    for (const TextRun* run : runs)
        set.insert(run->operations.begin(), run->operations.end());
    set.insert(trailing.begin(), trailing.end());
}

RunSet marked_line_runs(const TextBlock& block, const std::vector<std::uint8_t>& marks) {
    RunSet runs;
    for (std::size_t i = 0; i < marks.size() && i < block.lines.size(); ++i) {
        if (marks[i] == 1)
            runs.insert(block.lines[i].begin(), block.lines[i].end());
    }
    return runs;
}

bool next_text_op_outside(std::span<const content::Operation> operations, std::size_t& cursor,
                          const OperationSet& set, std::size_t first_index, std::size_t& passed) {
    while (cursor < operations.size()) {
        const content::Operation& op = operations[cursor++];
        const std::size_t index = first_index + passed;
        ++passed;
        const bool shows = op.op == "Tj" || op.op == "TJ" || op.op == "'" || op.op == "\"";
        if (shows && (set.empty() || !set.contains(index)))
            return true;
    }
    return false;
}

namespace {

// The operations of a text object, from its BT, that set its line matrix, to be made again in a
// new text object: the text after them then stands where every reader put it before, to the last
// bit. A single Tm of the place they reach, rounded as written, can move that text by a rounding
// error, enough to tip a glyph on a pixel's edge into its neighbour (TeX and listings set many
// there). None when the object holds nothing that moves it, or a show that starts a line.
std::vector<content::Operation> line_moves(std::span<const content::Operation> operations) {
    std::vector<content::Operation> out;
    for (const content::Operation& op : operations) {
        if (op.op == "Tm" || op.op == "Td" || op.op == "TD" || op.op == "T*" || op.op == "TL")
            out.push_back(op);
        else if (op.op == "'" || op.op == "\"")
            return {};
    }
    const bool moves = std::ranges::any_of(out, [](const content::Operation& op) { return op.op != "TL"; });
    return moves ? out : std::vector<content::Operation>{};
}

}  // namespace

std::size_t place_beside_run(std::vector<content::Operation>& ops, const TextRun& reference,
                             std::span<const content::Operation> page_operations,
                             const OperationSet& removal) {
    const std::size_t start_index = reference.text_object;
    const std::size_t first_index =
        reference.operations.empty() ? start_index : reference.operations.front();
    bool other_text = false;
    if (first_index >= start_index && first_index <= page_operations.size()) {
        std::size_t cursor = 0;
        std::size_t passed = 0;
        other_text = next_text_op_outside(page_operations.subspan(start_index, first_index - start_index),
                                          cursor, removal, start_index, passed);
    }
    const std::vector<content::Operation> restated =
        text_state_ops(other_text ? reference.state : reference.bt_state);
    ops.insert(ops.end(), restated.begin(), restated.end());
    if (!other_text) return start_index;
    ops.insert(ops.begin(), content::Operation::make("ET", {}));
    ops.push_back(content::Operation::make("BT", {}));
    std::vector<content::Operation> moves =
        line_moves(page_operations.subspan(start_index, first_index - start_index));
    // A run shown with ' or " starts its own line: the line it stands on is one move further.
    const std::string_view shown = first_index < page_operations.size() ? std::string_view(page_operations[first_index].op) : "";
    if (!moves.empty() && (shown == "'" || shown == "\""))
        moves.push_back(content::Operation::make("T*", {}));
    if (!moves.empty()) {
        ops.insert(ops.end(), moves.begin(), moves.end());
        return first_index;
    }
    const geom::Matrix& m = reference.line_matrix;
    ops.push_back(content::Operation::make(
        "Tm", {content_number(m.a), content_number(m.b), content_number(m.c), content_number(m.d),
               content_number(m.e), content_number(m.f)}));
    return first_index;
}

}  // namespace folionix::edit
