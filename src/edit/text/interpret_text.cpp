/*
 * Walks parsed content once, in order, and turns its text-showing operations into records. The
 * operator's name picks the handler: showing text, opening or closing marked content, or, for any
 * other operator, updating the state. The handlers share one walk object, so each operation is
 * read in the state left by those before it. Letter chains are measured after the loop, once the
 * records are complete.
 */
#include "edit/text/interpret_text.hpp"

#include "edit/text/text_walk.hpp"

namespace folionix::edit {

std::vector<ShownText> interpret_text_ops(const cos::Document& document,
                                          const std::vector<content::Operation>& operations,
                                          const cos::Dictionary& fonts, FontCache& cache,
                                          InterpreterState& state,
                                          std::vector<XObjectUse>* xobject_uses,
                                          const cos::Dictionary* properties) {
    walk::TextWalk walk{.document = document,
                        .fonts = fonts,
                        .cache = cache,
                        .state = state,
                        .xobject_uses = xobject_uses,
                        .properties = properties,
                        .tm = {},
                        .tlm = {},
                        .bt_state = state.current,
                        .bt_index = 0,
                        .bt_count = 0,
                        .spans = {},
                        .records = {}};
    for (std::size_t index = 0; index < operations.size(); ++index) {
        const content::Operation& op = operations[index];
        const std::string& name = op.op;
        if (name == "Tj" || name == "TJ" || name == "'" || name == "\"") {
            walk::show_text(walk, op, index);
        } else if (name == "BDC" || name == "BMC") {
            walk::open_marked_content(walk, op, index);
        } else if (name == "EMC") {
            walk::close_marked_content(walk, index);
        } else {
            walk::apply_state_operator(walk, op, index);
        }
    }
    // Spans still open at the end are dropped unmerged.
    walk::measure_letter_chains(walk.records);
    // The records are a member of `walk`, not a local variable of their own, so a plain return
    // would copy the whole vector.
    return std::move(walk.records);
}

}  // namespace folionix::edit
