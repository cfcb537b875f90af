// The other running instance of the recovery tests: opens a PDF, gives it a new /Info title,
// runs the autosave pass into this environment's recovery folder, writes "1" (or "0" when
// something failed) to its standard output, then waits to be killed while holding its lock.
//
//   recovery_child FILE PASSWORD|- TITLE

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/session/engine.hpp"
#include "settings/recovery_session.hpp"
#include "settings/title_change.hpp"
#include "../support/session_commit.hpp"

using namespace folionix;
using settings::testing::set_title;

namespace {

bool autosave_changed(settings::recovery::RecoverySession& session, const std::string& file,
                      const std::string& password, const std::string& title) {
    settings::recovery::start_recovery(session);
    if (session.store.claim() == nullptr)
        return false;

    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    engine::Engine engine;
    auto id = engine.open_bytes(
        std::filesystem::path(file).filename().string(),
        password == "-" ? std::nullopt : std::optional<std::string_view>(password),
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {})));
    if (!id)
        return false;
    engine.find(*id)->path = file;
    if (!folionix::testing::commit(engine, *id, "Title", set_title(title)))
        return false;
    return settings::recovery::autosave_session(
               session, engine, static_cast<std::uint64_t>(engine.now_seconds()), ::getpid()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const auto dir = settings::recovery::recovery_dir();
    if (!dir)
        return 2;
    // Lives until the process is killed: the lock stays held all that time.
    settings::recovery::RecoverySession session{settings::recovery::RecoveryStore(*dir), {}, {}};
    const char ready = autosave_changed(session, argv[1], argv[2], argv[3]) ? '1' : '0';
    if (::write(STDOUT_FILENO, &ready, 1) != 1)
        return 1;
    for (;;)
        ::pause();
}
