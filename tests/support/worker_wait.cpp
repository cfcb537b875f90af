// A test that opens a paragraph or a page leaves workers reading it when it passes; the program
// then ends, and its statics (the spelling dictionaries, fonts, the render library's context)
// would be destroyed under them. The last step of every test program waits for them, as the
// program's own main does, and ends the process at once when one runs on past the bound.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/worker_registry.hpp"

namespace {

class WorkerWait : public testing::Environment {
  public:
    void TearDown() override {
        if (folionix::platform::wait_for_workers(folionix::platform::kWorkersLeaveWait)) return;
        std::fprintf(stderr, "%d workers still ran after the last test; the program ends now\n",
                     folionix::platform::running_workers());
        std::fflush(nullptr);
        std::_Exit(testing::UnitTest::GetInstance()->Passed() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
};

// Environments added before the tests run are torn down after the last one.
[[maybe_unused]] testing::Environment* const worker_wait =
    testing::AddGlobalTestEnvironment(new WorkerWait);

}  // namespace
