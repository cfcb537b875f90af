/*
 * Keeps the graphics and text state up to date while a content stream is walked, one operator at a
 * time. apply_state_operator changes the walk's current state, its saved stack or its text
 * matrices, and answers false for an operator it doesn't handle, leaving that to the caller.
 * Operators must arrive in stream order, because each one builds on the state left by those before
 * it. Fonts are loaded through a cache in the walk, so selecting one again costs only a lookup.
 */
#include <cmath>
#include <limits>

#include "content/operands_matrix.hpp"
#include "edit/text/text_walk.hpp"

namespace folionix::edit::walk {

std::optional<double> number_of(const cos::Object& object) {
    return object.as_number();
}

namespace {

geom::Matrix translation(double tx, double ty) {
    return geom::Matrix{1, 0, 0, 1, tx, ty};
}

void move_line(TextWalk& walk, double tx, double ty) {
    // The move starts from the line matrix, not from where shown text has ended, and is measured
    // in that matrix's units. With a line matrix scaled by 2 with its origin at (10, 20), a move
    // of 5, 0 puts the new line at (20, 20).
    walk.tlm = geom::Matrix::concat(translation(tx, ty), walk.tlm);
    walk.tm = walk.tlm;
}

double first_number_or(const content::Operation& op, double fallback) {
    if (op.operands.empty())
        return fallback;
    return number_of(op.operands.front()).value_or(fallback);
}

std::int64_t render_mode_of(const content::Operation& op) {
    if (op.operands.empty())
        return -1;
    const cos::Object& operand = op.operands.front();
    if (auto integer = operand.as_integer())
        return *integer;
    if (auto real = operand.as_real()) {
        if (std::isfinite(*real) && std::trunc(*real) == *real) {
            // This is 2 to the 63rd, one more than the largest int64. Casting a double outside the
            // integer's range is undefined, so such values are clamped first.
            constexpr double kMax = 9.2233720368547748e18;
            if (*real >= kMax)
                return std::numeric_limits<std::int64_t>::max();
            if (*real <= -kMax)
                return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(*real);
        }
    }
    return -1;
}

// The editor's own Type3 fallback fonts are told apart by their /Name.
bool is_fallback_font_dictionary(const cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    const auto name = dict.get_name("Name");
    return subtype == "Type3" && (name == "FXHebrew" || name == "FXJapanese");
}

// The cache is keyed by resource name alone, so it holds good for one font dictionary only. A name
// that is missing or not a dictionary gets the default font, and that result is cached too.
const CachedFont& cached_font(TextWalk& walk, const std::string& name) {
    if (auto found = walk.cache.find(name); found != walk.cache.end())
        return found->second;
    CachedFont entry;
    std::optional<cos::Dictionary> dict;
    if (const cos::Object* value = walk.fonts.get(name)) {
        const cos::SharedObject resolved = walk.document.resolve(*value);
        if (const cos::Dictionary* d = resolved->as_dict())
            dict = *d;
        else if (const cos::Stream* s = resolved->as_stream())
            dict = s->dict;
    }
    if (dict) {
        auto font =
            std::make_shared<fonts::PdfFont>(fonts::PdfFont::from_dictionary(walk.document, *dict));
        // Read before `font` is moved into the entry further down.
        if (is_fallback_font_dictionary(*dict))
            entry.fallback_font = font->name;
        if (const cos::Object* base = dict->get("BaseFont")) {
            const cos::SharedObject resolved_base = walk.document.resolve(*base);
            if (const auto name = resolved_base->as_name())
                entry.base_font = std::string(*name);
        }
        entry.font = std::move(font);
    } else {
        entry.font = std::make_shared<fonts::PdfFont>(fonts::PdfFont::default_font());
    }
    return walk.cache.emplace(name, std::move(entry)).first->second;
}

void select_font(TextWalk& walk, const content::Operation& op) {
    if (op.operands.empty())
        return;
    TextState& current = walk.state.current;
    // The size is taken before the name is checked, so an operand pair with a bad name still
    // changes the size. A size that isn't a number leaves the former one.
    if (op.operands.size() >= 2) {
        if (auto size = number_of(op.operands[1]))
            current.font_size = *size;
    }
    const auto name = op.operands.front().as_name();
    if (!name)
        return;
    const std::string key(*name);
    const CachedFont& entry = cached_font(walk, key);
    // These four fields describe one font and have to change together.
    current.font_resource = key;
    current.font = entry.font;
    current.fallback_font = entry.fallback_font;
    current.base_font = entry.base_font;
}

void set_fill_colour(TextState& state, const content::Operation& op) {
    if (op.op == "sc" || op.op == "scn") {
        // Colour components mean something only in the space chosen by "cs", so that operator is
        // kept and just the earlier components are replaced: cs, scn, scn leaves cs and the last
        // scn. Any other fill operator sets the colour by itself and clears the list.
        std::erase_if(state.fill_colour_ops,
                      [](const content::Operation& kept) { return kept.op != "cs"; });
        state.fill_colour_ops.push_back(op);
    } else {
        state.fill_colour_ops.assign(1, op);
    }
}

}  // namespace

void next_line(TextWalk& walk) {
    move_line(walk, 0, -walk.state.current.leading);
}

// True means the operator belongs here, even when bad operands made it change nothing. `index` is
// the operator's place in the stream, recorded for BT and Do.
bool apply_state_operator(TextWalk& walk, const content::Operation& op, std::size_t index) {
    InterpreterState& state = walk.state;
    TextState& current = state.current;
    const std::string& name = op.op;
    if (name == "q") {
        // Saves beyond the limit are only counted, and the next Q operators use up that count
        // first. Otherwise the Q of a dropped save would restore an outer state too early.
        if (state.saved.size() >= kMaxSavedStates)
            ++state.dropped_saves;
        else
            state.saved.push_back(current);
    } else if (name == "Q") {
        if (state.dropped_saves > 0) {
            --state.dropped_saves;
        } else if (!state.saved.empty()) {
            current = std::move(state.saved.back());
            state.saved.pop_back();
        }
    } else if (name == "cm") {
        if (auto m = content::matrix_from_operands(op.operands))
            current.ctm = geom::Matrix::concat(*m, current.ctm);
    } else if (name == "BT") {
        ++walk.bt_count;
        walk.bt_index = index;
        walk.bt_state = current;
        walk.tm = geom::Matrix{};
        walk.tlm = geom::Matrix{};
    } else if (name == "Td" || name == "TD") {
        const auto& ops = op.operands;
        if (ops.size() < 2)
            return true;
        // The last two operands count, so extra ones in front are ignored. If either isn't a
        // number, neither the position nor the leading changes.
        const auto tx = number_of(ops[ops.size() - 2]);
        const auto ty = number_of(ops.back());
        if (!tx || !ty)
            return true;
        if (name == "TD")
            current.leading = -*ty;
        move_line(walk, *tx, *ty);
    } else if (name == "T*") {
        next_line(walk);
    } else if (name == "Tm") {
        // Tm replaces both matrices instead of adding to them; malformed operands keep the old
        // ones.
        if (auto m = content::matrix_from_operands(op.operands)) {
            walk.tm = *m;
            walk.tlm = *m;
        }
    } else if (name == "Tc") {
        current.char_spacing = first_number_or(op, 0);
    } else if (name == "Tw") {
        current.word_spacing = first_number_or(op, 0);
    } else if (name == "TL") {
        current.leading = first_number_or(op, 0);
    } else if (name == "Ts") {
        current.rise = first_number_or(op, 0);
    } else if (name == "Tz") {
        // Stored as a factor: 50 becomes 0.5, and a missing operand gives 1.
        current.horizontal_scale = first_number_or(op, 100) / 100;
    } else if (name == "Tr") {
        current.render_mode = render_mode_of(op);
    } else if (name == "Tf") {
        select_font(walk, op);
    } else if (name == "g" || name == "rg" || name == "k" || name == "cs" || name == "sc" ||
               name == "scn") {
        set_fill_colour(current, op);
    } else if (name == "Do") {
        // Uses are collected only when the caller supplied a list. Each keeps its own copy of the
        // state, since later operators go on changing `current`.
        if (walk.xobject_uses && !op.operands.empty()) {
            if (auto xobject = op.operands.front().as_name())
                walk.xobject_uses->push_back(XObjectUse{std::string(*xobject), index, current});
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::edit::walk
