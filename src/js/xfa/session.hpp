#pragma once

// The XFA scripts of one operation (opening a document, one change to a form with the events
// it sets off) run one after the other through one session. A script that overruns its time
// turns the session off: every later request is answered at once with the same failure.

#include <optional>
#include <string>

#include "js/xfa/run_formcalc.hpp"

namespace folionix::js::xfa {

class Session {
  public:
    explicit Session(DocumentFacts facts) : facts_(std::move(facts)) {}

    // Runs one request on the script thread and waits for its answer. Never fails: every
    // failure is the answer's error; `abandoned` is set for every answer once a script overran.
    Answer run(Request request);

    bool abandoned() const { return failure_.has_value(); }

  private:
    DocumentFacts facts_;
    std::optional<std::string> failure_;
};

}  // namespace folionix::js::xfa
