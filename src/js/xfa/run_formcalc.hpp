#pragma once

// One XFA script run and its answer: the script, the form tree it runs against and its limits
// in; everything it did, its value and its failure out.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "js/xfa/dom.hpp"

namespace folionix::js::xfa {

struct Request {
    FormNode form;  // the top node of the form tree
    std::string source;
    std::string activity;  // "click", "calculate", ...
    std::string target;    // SOM expression of the node whose event runs
    std::string new_text;
    std::string prev_text;
    std::chrono::nanoseconds time_limit{std::chrono::seconds(1)};
    std::uint64_t step_limit = 100'000;  // FormCalc's loop budget
    std::uint64_t depth_limit = 64;      // kept within 8 to 128
    bool formcalc = true;
};

struct Answer {
    std::vector<Effect> changes;
    std::vector<std::string> console;
    std::vector<std::string> notes;  // what the caps left out or cut
    std::optional<std::string> error;
    std::optional<std::string> result;  // at most 65,536 characters
    bool abandoned = false;
    bool overran = false;  // stopped by its clock
    std::optional<bool> truth;  // the value as a truth value; none for null

    // Cuts a result longer than 65,536 characters to that many and notes the cut.
    void cap_result();
};

// Runs a FormCalc request on the calling thread against an arena built from its form tree.
// What the script changed before an error is still reported. Setting `interrupted` (from any
// thread) stops the run at its next step.
Answer run_formcalc(const Request& request, const DocumentFacts& facts,
                    const std::atomic<bool>* interrupted = nullptr);

// Fills the answer's changes, console lines and notes from the arena and cuts its result.
void finish_answer(Answer& answer, const Dom& dom);

}  // namespace folionix::js::xfa
