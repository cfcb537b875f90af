/*
 * Hands requests to the script thread one at a time and keeps the error of the first abandoned
 * run, which then answers later requests without running them.
 */
#include "js/xfa/session.hpp"

#include "js/check_source.hpp"
#include "js/engine_thread.hpp"

namespace folionix::js::xfa {

Answer Session::run(Request request) {
    Answer answer;
    if (failure_) {
        answer.error = *failure_;
        answer.abandoned = true;
        return answer;
    }
    // FormCalc source skips this check; run_formcalc tests its size and parses it itself.
    if (!request.formcalc) {
        if (auto checked = check_source(request.source); !checked) {
            answer.error = checked.error();
            return answer;
        }
    }
    answer = run_xfa_on_script_thread(std::move(request), facts_);
    // Other script errors are not kept, so the next request still runs.
    if (answer.abandoned && answer.error) failure_ = *answer.error;
    return answer;
}

}  // namespace folionix::js::xfa
