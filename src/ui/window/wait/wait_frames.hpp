#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "js/script_wait.hpp"
#include "ui/wait/wait_work.hpp"

struct GLFWwindow;
struct ImGuiContext;

namespace folionix::ui {
namespace control {
struct State;
}  // namespace control

// The window's frames while a command waits for long work inside the window's frame (a document
// script, a save), which therefore cannot go on. Meanwhile these frames keep the window alive:
// after a short quiet time they show the last picture dimmed under a card saying what runs, with
// a button that stops it; they answer the automation channel (a state that says what runs,
// screenshots, the command that stops it, quitting); and closing the window stops the work
// first. Input meant for the document is not passed on meanwhile.
class WaitFrames {
  public:
    // `control` is the window's automation channel, read at each turn (the first frame makes
    // it); `gpu` tells which renderer draws the toolkit's lists.
    WaitFrames(GLFWwindow* window, bool gpu, const std::shared_ptr<control::State>& control);
    ~WaitFrames();
    WaitFrames(const WaitFrames&) = delete;
    WaitFrames& operator=(const WaitFrames&) = delete;

    // One turn of a wait that has lasted `ran`: events, the automation channel, and a frame of
    // the card when one is due. True once a stop was asked for.
    bool turn(const WaitCard& card, std::chrono::milliseconds ran, std::optional<float> fraction);
    // The wait is over: the window's input goes back to it.
    void end();
    // Runs the work on a thread of its own, turning until it has ended.
    void run(const WaitCard& card, std::function<void(WaitProgress&)> work);

    // Escape or the card's button: only work whose card offers a stop is asked to stop (a commit
    // can't stop half-way, and its card says so by having no button).
    void stop() {
        if (card_ == nullptr || !card_->stop_label.empty()) stop_ = true;
    }
    // Closing the window while the work runs: the work is stopped and the close goes on once it
    // has ended.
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
    const WaitCard* card_ = nullptr;  // during a turn
    double seconds_ = 0;
    std::optional<float> fraction_;
    std::chrono::steady_clock::time_point next_frame_{};
    std::chrono::steady_clock::time_point last_frame_{};
};

// The window's wait for document scripts.
class ScriptWaitFrames : public ::folionix::js::ScriptWait {
  public:
    explicit ScriptWaitFrames(WaitFrames& frames);
    bool waiting(std::chrono::milliseconds ran) override;
    void ended() override { frames_.end(); }

  private:
    WaitFrames& frames_;
};

}  // namespace folionix::ui
