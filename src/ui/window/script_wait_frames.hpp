#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "js/script_wait.hpp"

struct GLFWwindow;
struct ImGuiContext;

namespace folionix::ui {
namespace control {
struct State;
}  // namespace control

// The window's frames while a document script runs. The script runs on its own thread but the
// command that started it waits for it inside the window's frame, so the frame cannot go on.
// Meanwhile these frames keep the window alive: after a short quiet time they show the last
// picture dimmed under a card saying that a script runs, with a button that stops it; they
// answer the automation channel (a state that says a script runs, screenshots, and the commands
// that stop the script or quit); and closing the window stops the script first. Input meant for
// the document is not passed on while the script runs.
class ScriptWaitFrames : public ::folionix::js::ScriptWait {
  public:
    // `control` is the window's automation channel, read when each frame starts (it is made by
    // the first frame); `gpu` tells which renderer draws the toolkit's lists.
    ScriptWaitFrames(GLFWwindow* window, bool gpu, const std::shared_ptr<control::State>& control);
    ~ScriptWaitFrames() override;
    ScriptWaitFrames(const ScriptWaitFrames&) = delete;
    ScriptWaitFrames& operator=(const ScriptWaitFrames&) = delete;

    bool waiting(std::chrono::milliseconds ran) override;
    void ended() override;

    // Asks the running script to stop (the card's button, the automation command).
    void stop() { stop_ = true; }
    bool stopping() const { return stop_; }
    double seconds() const { return seconds_; }
    // Closing the window while the script runs: the script is stopped and the close goes on
    // once it has ended.
    void close_window();
    // Whether these frames have drawn since the last call: the window's own last picture is
    // then no longer the one shown.
    bool take_drawn() { return std::exchange(drawn_, false); }

  private:
    void begin();
    void draw();
    void capture_backdrop();

    GLFWwindow* window_;
    bool gpu_;
    const std::shared_ptr<control::State>& control_;
    ImGuiContext* context_ = nullptr;  // the card's own toolkit context, sharing the fonts
    unsigned backdrop_ = 0;            // the last shown picture, as a texture
    bool active_ = false;
    bool stop_ = false;
    bool drawn_ = false;
    double seconds_ = 0;
    std::chrono::steady_clock::time_point next_frame_{};
    std::chrono::steady_clock::time_point last_frame_{};
};

}  // namespace folionix::ui
