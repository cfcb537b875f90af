/*
 * Runs one FormCalc script against an arena and gathers the outcome in an Answer. The source is
 * checked for size and parsed before the arena is built, so a script refused there leaves only an
 * error. Once the interpreter has run, finish_answer collects the arena's records, whether the
 * script ended with a value or an error.
 */
#include "js/xfa/run_formcalc.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "js/check_source.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/interp.hpp"
#include "js/formcalc/parser.hpp"

namespace folionix::js::xfa {

Answer run_formcalc(const Request& request, const DocumentFacts& facts,
                    const std::atomic<bool>* interrupted) {
    Answer answer;
    if (auto size = check_source_size(request.source); !size) {
        answer.error = size.error();
        return answer;
    }
    const auto block = formcalc::parse_script(request.source);
    if (!block) {
        answer.error = block.error().to_string();
        return answer;
    }
    Dom dom = Dom::build(request.form, request.target, facts);
    formcalc::Interp interp(dom);
    interp.event = {request.activity, request.new_text, request.prev_text};
    // The clock starts here, after parsing and building the arena, so that work does not use up
    // the script's time.
    interp.deadline = std::chrono::steady_clock::now() + request.time_limit;
    interp.loop_budget = request.step_limit;
    interp.interrupted = interrupted;
    // A request outside the range is moved to its nearer end: 0 becomes 8 and 1000 becomes 128.
    interp.max_depth = std::clamp<std::uint64_t>(request.depth_limit, 8, 128);
    const auto value = formcalc::run_script(interp, *block);
    if (!value) {
        answer.error = value.error().to_string();
        // Only the clock counts: a script stopped by its loop or step count ends with its error
        // and leaves the form's other scripts to run.
        answer.overran = interp.deadline && std::chrono::steady_clock::now() > *interp.deadline;
    } else {
        // A null value still sets a result, the empty string, while `truth` stays unset. That is
        // how a caller tells null from a script that returned empty text.
        answer.result = value->kind == formcalc::Value::Kind::Null
                            ? std::string()
                            : formcalc::to_text(dom, *value);
        if (value->kind != formcalc::Value::Kind::Null) answer.truth = formcalc::is_true(dom, *value);
    }
    finish_answer(answer, dom);
    return answer;
}

// The notes are assigned first because cap_result appends to them; cutting earlier would lose the
// note about the cut.
void finish_answer(Answer& answer, const Dom& dom) {
    answer.notes = effects_summary(dom.counters());
    answer.changes = dom.effects();
    answer.console = dom.console();
    answer.cap_result();
}

void Answer::cap_result() {
    if (!result) return;
    std::string cut = clip_to_65536_chars(*result);
    // Equal sizes mean that nothing was clipped, so the result stays as it is and no note is
    // added.
    if (cut.size() == result->size()) return;
    result = std::move(cut);
    notes.push_back(fmt::format("the script's result was longer than {} characters; it was cut",
                                kMaxValueChars));
}

}  // namespace folionix::js::xfa
