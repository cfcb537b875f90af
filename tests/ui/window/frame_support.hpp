#pragma once

#include <GLFW/glfw3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/dropped_files.hpp"
#include "ui/window/frame/frame_steps.hpp"

namespace folionix::ui::testing {

inline std::vector<std::uint8_t> corpus_bytes(const std::string& file) {
    std::ifstream in(folionix::testing::kCorpus / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A one-page US Letter document built in memory: what most window tests open, so that they do
// not need the shared corpus.
inline std::vector<std::uint8_t> one_page_pdf() {
    const cos::SharedBuffer built = engine::testing::build_fixture({});
    return {built->bytes().begin(), built->bytes().end()};
}

// A pending open whose worker the test plays.
struct FakeOpen {
    jobs::Sender<OpenReply> sender;
    std::uint64_t request;
};

inline FakeOpen add_pending_open(App& app, const std::string& name) {
    auto [sender, receiver] = jobs::make_channel<OpenReply>();
    PendingOpen open(std::move(receiver));
    open.name = name;
    open.path = "/tmp/" + name;
    open.request = ++app.opening.next_request;
    app.opening.pending_opens.push_back(std::move(open));
    return {std::move(sender), app.opening.next_request};
}

inline OpenReply opened_reply(App& app, std::uint64_t request, const std::string& name,
                              const std::vector<std::uint8_t>& bytes) {
    OpenReply reply;
    reply.kind = OpenReplyKind::Opened;
    reply.id = request;
    reply.bytes = cos::make_buffer(bytes);
    reply.opened = engine::Engine::open(app.engine.open_options(), name, std::nullopt, reply.bytes,
                                          std::nullopt);
    return reply;
}

inline KeyEvent press(int key, std::uint8_t mods = 0) {
    return KeyEvent{key, mods, true, false};
}

// One logic step at `time` with these key presses.
inline WindowCommands step(App& app, double time, std::vector<KeyEvent> keys = {},
                           bool close_requested = false) {
    FrameInput input;
    input.time = time;
    input.keys = std::move(keys);
    input.close_requested = close_requested;
    WindowCommands commands;
    app.update(input, commands);
    return commands;
}

// Logic steps from time 1 on until `done` holds, for at most ten seconds: workers and dialogs
// answer in their own time. Whether it came to hold.
template <typename Done>
bool frames_until(App& app, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        step(app, t);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A document of the session with unsaved changes, shown in a tab.
inline std::uint64_t add_modified_document(App& app, std::optional<std::string> path = {}) {
    auto doc = engine::Engine::open(app.engine.open_options(), "changed.pdf", path,
                                    cos::make_buffer(one_page_pdf()),
                                    std::nullopt);
    const std::uint64_t id = app.install_document(std::move(*doc));
    app.engine.find(id)->modified = true;
    return id;
}

}  // namespace folionix::ui::testing
