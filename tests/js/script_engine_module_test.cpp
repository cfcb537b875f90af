// The JavaScript engine comes with the script host module, which the first JavaScript run loads:
// a process that runs no script, or only FormCalc, never maps the engine, and a module that
// cannot be loaded fails each JavaScript run with the loader's reason. Each case runs in a
// fresh process (a death test's child), since the module is loaded once per process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "js/engine_module.hpp"
#include "js/run_script.hpp"
#include "js/xfa/session.hpp"

namespace folionix::js {
namespace {

bool engine_mapped() {
    void* engine = dlopen("libmozjs-102.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (engine != nullptr) dlclose(engine);
    return engine != nullptr;
}

xfa::Request xfa_request(std::string source, bool formcalc) {
    xfa::Request request;
    request.form.name = "form1";
    request.form.som = "form1[0]";
    request.source = std::move(source);
    request.activity = "click";
    request.formcalc = formcalc;
    return request;
}

// Runs FormCalc, then JavaScript of both kinds, and reports on stderr whether the engine was
// mapped after each step and what each run answered.
void run_each_kind() {
    const bool at_start = engine_mapped();
    xfa::Session session({});
    const xfa::Answer formcalc = session.run(xfa_request("1 + 2", true));
    const bool after_formcalc = engine_mapped();
    const ScriptOutcome acroform =
        run_script("event.value = 6 * 7", Event::field("Keystroke", "a", "1"), {}, {});
    const xfa::Answer javascript = session.run(xfa_request("3 + 4", false));
    std::fprintf(stderr, "mapped %d %d %d\nformcalc %s\nacroform %s\njavascript %s\n", at_start,
                 after_formcalc, engine_mapped(), formcalc.result.value_or("-").c_str(),
                 acroform.error.value_or(acroform.value).c_str(),
                 javascript.error.value_or(javascript.result.value_or("-")).c_str());
    std::_Exit(0);
}

TEST(ScriptEngineModule, TheEngineIsMappedByTheFirstJavaScriptRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_each_kind(), testing::ExitedWithCode(0),
                "mapped 0 0 1\nformcalc 3\nacroform 42\njavascript 7\n");
}

TEST(ScriptEngineModule, AModuleThatCannotBeLoadedFailsJavaScriptRunsWithTheLoadersReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string reason =
        "the script engine could not be loaded: libfolionix_no_such_module.so: cannot open "
        "shared object file: No such file or directory";
    EXPECT_EXIT(
        {
            use_engine_module_file_for_tests("libfolionix_no_such_module.so");
            run_each_kind();
        },
        testing::ExitedWithCode(0),
        "mapped 0 0 0\nformcalc 3\nacroform " + reason + "\njavascript " + reason + "\n");
}

}  // namespace
}  // namespace folionix::js
