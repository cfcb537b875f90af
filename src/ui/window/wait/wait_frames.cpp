/*
 * Shows a card with time, optional progress and an optional stop button while the window waits for
 * some work, and reports whether a stop was asked for. Work reaches it in two ways: run() puts a
 * function on a worker thread and calls turn() until it is done, while ScriptWaitFrames forwards
 * the calls of a script wait to turn(). The first turn() begins the wait by taking over the
 * window's input, and end() hands it back. A stop is only a request, passed on through turn()'s
 * result, and the work itself decides when it ends. Window, toolkit and OpenGL calls stay on the
 * thread that calls turn().
 */
#include "ui/window/wait/wait_frames.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <utility>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "platform/termination_signals.hpp"
#include "ui/automation/host.hpp"
#include "ui/automation/step.hpp"
#include "ui/automation/test_probes.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/automation/automation_hooks.hpp"
#include "ui/window/automation/automation_state.hpp"
#include "ui/window/native/glyph_upload.hpp"
#include "ui/window/native/window_wake.hpp"
#include "ui_services/clock_origin.hpp"

namespace folionix::ui {
namespace {

// Waits shorter than this draw nothing: a frame of the card would only flicker.
constexpr std::chrono::milliseconds kQuietTime{250};
// Well above the turn period, so between two drawn frames there are several turns that only poll
// events and serve the automation channel.
constexpr std::chrono::milliseconds kFramePeriod{33};
// How often a wait for work on a thread of its own turns.
constexpr std::chrono::milliseconds kTurnPeriod{5};

// The input the window's own handlers would have had, taken while the work runs: the card's
// button and the key that stops the work; the rest is dropped.
struct HeldInput {
    // The replaced handlers, kept from begin() until end() puts them back.
    GLFWmousebuttonfun button = nullptr;
    GLFWkeyfun key = nullptr;
    GLFWcharfun character = nullptr;
    GLFWscrollfun scroll = nullptr;
    GLFWcursorposfun cursor = nullptr;
};
// Lets the key handler, a plain function without an object, reach the wait in progress; null while
// none is active.
WaitFrames* waiting_frames = nullptr;
// Set by the mouse handler during event polling and used up by the next draw(), so a click shorter
// than a frame still reaches the button.
bool pressed = false;

void on_button(GLFWwindow*, int button, int action, int) {
    // Releases are not recorded: draw() reads the button's real state once the remembered press is
    // spent.
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) pressed = true;
}

void on_key(GLFWwindow*, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && waiting_frames) waiting_frames->stop();
}

// Must be paired with give_back_input, as the returned struct is the only record of the window's
// handlers.
HeldInput take_input(GLFWwindow* window) {
    HeldInput held;
    held.button = glfwSetMouseButtonCallback(window, on_button);
    held.key = glfwSetKeyCallback(window, on_key);
    held.character = glfwSetCharCallback(window, nullptr);
    held.scroll = glfwSetScrollCallback(window, nullptr);
    held.cursor = glfwSetCursorPosCallback(window, nullptr);
    return held;
}

void give_back_input(GLFWwindow* window, const HeldInput& held) {
    glfwSetMouseButtonCallback(window, held.button);
    glfwSetKeyCallback(window, held.key);
    glfwSetCharCallback(window, held.character);
    glfwSetScrollCallback(window, held.scroll);
    glfwSetCursorPosCallback(window, held.cursor);
}

// Holds a single set, so one wait at a time may own the window's input.
HeldInput held_input;

// The automation channel during the wait: it answers with the window's state as last answered
// and the running work, takes screenshots, and runs only the command that stops the work.
class WaitingHost : public control::Host {
  public:
    WaitingHost(WaitFrames& frames, GLFWwindow* window, const WaitCard& card, control::Json busy,
                const control::Json& last_state)
        : frames_(frames), window_(window), card_(card), busy_(std::move(busy)),
          last_state_(last_state) {}

    control::Json state_snapshot() override {
        // Works on a copy, so the "busy" entry does not end up in the stored state. If no object
        // has been stored yet, the answer starts from an empty one.
        control::Json state = last_state_.is_object() ? last_state_ : control::Json::object();
        if (control::test_probes_on()) state["busy"] = busy_;
        return state;
    }
    control::Json comments() override { return nullptr; }
    control::WindowMetrics window() override {
        int width = 0, height = 0, pixels = 0, unused = 0;
        glfwGetWindowSize(window_, &width, &height);
        glfwGetFramebufferSize(window_, &pixels, &unused);
        // A framebuffer 1500 wide over a window 1000 wide gives 1.5; a width of 0 gives 1.
        const float scale = width > 0 ? static_cast<float>(pixels) / static_cast<float>(width) : 1;
        return {static_cast<float>(width), static_cast<float>(height), scale};
    }
    control::Json list_commands() override {
        // An empty stop command marks work that automation cannot stop, so there is nothing to
        // list.
        if (card_.stop_command.empty()) return control::Json::array();
        control::Json entry = control::Json::object();
        entry["id"] = card_.stop_command;
        entry["enabled"] = true;
        return control::Json::array({std::move(entry)});
    }
    control::Reply run_command(std::string_view id) override {
        // The empty test is needed next to the comparison: an empty id would otherwise equal an
        // empty stop command and stop work that offers none.
        if (card_.stop_command.empty() || id != card_.stop_command) return refused();
        frames_.stop();
        control::Json reply = control::Json::object();
        reply["ran"] = id;
        return reply;
    }
    control::Reply apply_panel_op(bool, const control::Json&) override { return refused(); }
    control::Reply set_option(std::string_view, std::string_view) override { return refused(); }
    control::Reply open(std::string_view) override { return refused(); }
    bool request_quit() override {
        // Takes the same path as closing the window by hand: the close flag stays set and the work
        // is asked to stop first.
        frames_.close_window();
        return true;
    }
    void request_inner_size(float, float) override {}
    void request_repaint() override {}

  private:
    control::Reply refused() const {
        // For the script card the longer text reads "the window waits for the script to end; only
        // script.stop runs now". Without a stop command the second half is left out.
        if (card_.stop_command.empty())
            return std::unexpected(fmt::format("the window waits for the {} to end", card_.job));
        return std::unexpected(fmt::format("the window waits for the {} to end; only {} runs now",
                                           card_.job, card_.stop_command));
    }

    WaitFrames& frames_;
    GLFWwindow* window_;
    // The card and the last state are references into turn()'s arguments and the channel, valid
    // because the host is dropped before turn() goes on.
    const WaitCard& card_;
    control::Json busy_;
    const control::Json& last_state_;
};

WaitCard script_card() {
    WaitCard card;
    card.job = "script";
    card.title = i18n::tr("A script of this document is running");
    card.stop_label = i18n::tr("Stop the script");
    card.stopping_label = i18n::tr("Stopping the script");
    card.stop_command = "script.stop";
    return card;
}

}  // namespace

// Keeps a reference to the caller's shared_ptr, not a share of it: a channel created later is
// picked up, but the pointer itself must live longer than this object.
WaitFrames::WaitFrames(GLFWwindow* window, bool gpu,
                       const std::shared_ptr<control::State>& control)
    : window_(window), gpu_(gpu), control_(control) {}

WaitFrames::~WaitFrames() {
    // A wait cut short still gives the window its handlers back before this object goes away.
    if (active_) end();
    if (context_ == nullptr) return;
    // The current context is noted and restored because destroying needs the card's own context to
    // be current for the line that detaches the renderer.
    ImGuiContext* main = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The renderer's state is the window's context's, lent to this one.
    ImGui::GetIO().BackendRendererUserData = nullptr;
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(main);
}

void WaitFrames::close_window() {
    // Setting the flag closes nothing yet. It is what the window finds when its own loop goes on
    // after the wait.
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
    stop_ = true;
}

bool WaitFrames::turn(const WaitCard& card, std::chrono::milliseconds ran,
                      std::optional<float> fraction) {
    seconds_ = std::chrono::duration<double>(ran).count();
    fraction_ = fraction;
    // Borrowed for this turn so that draw() can read the texts, and cleared before returning; the
    // caller's card need not live any longer.
    card_ = &card;
    // Has to precede the polling, because begin() resets the stop flag and installs the handlers
    // that may set it.
    if (!active_) begin();
    glfwPollEvents();
    // A close asked for now waits until the work has ended; the flag (or the system's request
    // to end) stays for the window.
    if (glfwWindowShouldClose(window_) || platform::termination_requested()) stop_ = true;
    if (control_) {
        control::Json busy = control::Json::object();
        busy["job"] = card.job;
        busy["seconds"] = seconds_;
        // Taken before the step runs, so a stop command handled in this step shows up as
        // "stopping" from the next turn on.
        busy["stopping"] = stop_;
        if (fraction) busy["fraction"] = *fraction;
        WaitingHost host(*this, window_, card, std::move(busy), control_->last_state);
        control::run_step(control_->link, host, elapsed_seconds());
    }
    const auto now = std::chrono::steady_clock::now();
    // The period counts from the start of a draw. Work that ends within the quiet time never shows
    // a card, though its events are still polled.
    if (ran >= kQuietTime && now >= next_frame_) {
        next_frame_ = now + kFramePeriod;
        draw();
    }
    card_ = nullptr;
    // Stays true in every later turn until a new wait begins, so a caller that misses it once sees
    // it again.
    return stop_;
}

void WaitFrames::run(const WaitCard& card, std::function<void(WaitProgress&)> work) {
    WaitProgress progress;
    // Set by the worker as its last act, and the only thing the loop below watches.
    std::atomic<bool> done{false};
    std::exception_ptr failed;  // thrown on the worker, thrown again here as if run here
    std::thread worker;
    try {
        worker = std::thread([&] {
            // An exception that leaves a thread's function ends the whole program, so it is caught
            // here and carried over to the waiting thread.
            try {
                work(progress);
            } catch (...) {
                failed = std::current_exception();
            }
            // Set after a normal return and after a caught exception alike; otherwise a failing
            // job would leave the loop turning for ever.
            done = true;
        });
    } catch (const std::system_error&) {
        work(progress);  // no thread to be had: the work runs here, the window waits
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    // Work that is done before the first check skips the loop altogether. begin() has then not
    // run, and end() below returns at once.
    while (!done) {
        const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        // A stop is passed to the work through its progress object and is not taken back. The loop
        // keeps turning until the work has noticed it and returned.
        if (turn(card, ran, progress.fraction.load())) progress.stop = true;
        // Keeps the wait from using a full core, at the cost of up to about 5 ms before the end of
        // the work is seen.
        std::this_thread::sleep_for(kTurnPeriod);
    }
    // After the join the worker is gone, so reading `failed` needs no lock.
    worker.join();
    // Input is handed back before the rethrow, so an exception from the work does not leave the
    // window with the card's handlers.
    end();
    if (failed) std::rethrow_exception(failed);
}

void WaitFrames::begin() {
    active_ = true;
    stop_ = false;
    pressed = false;
    waiting_frames = this;
    // Last of the input steps: from here on events may call the handlers, which use the pointer
    // and flag set above.
    held_input = take_input(window_);
    last_frame_ = std::chrono::steady_clock::now();
    // The epoch lies in the past, so no frame period has to pass before the first card.
    next_frame_ = {};
}

void WaitFrames::end() {
    // Called with no wait active, as after very short work, this does nothing; in particular it
    // does not overwrite the window's handlers with stale ones.
    if (!active_) return;
    active_ = false;
    give_back_input(window_, held_input);
    waiting_frames = nullptr;
    if (backdrop_ != 0) {
        glDeleteTextures(1, &backdrop_);
        // Forgetting the texture makes the next wait take a new picture instead of showing an old
        // one.
        backdrop_ = 0;
    }
    native::wake_window();  // the window draws itself again at once
}

// The picture the window showed last, read once, under the card.
void WaitFrames::capture_backdrop() {
    int width = 0, height = 0;
    // Asked in pixels, not window units, as the copy below counts framebuffer pixels.
    glfwGetFramebufferSize(window_, &width, &height);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only one level is stored, so the filter must not ask for mipmaps as the default does.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The frame that started the script has drawn nothing yet, so the back buffer still holds
    // the picture last shown (the swap copies it out on the drivers this runs on).
    glReadBuffer(GL_BACK);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
    backdrop_ = texture;
}

void WaitFrames::draw() {
    ImGuiContext* main = ImGui::GetCurrentContext();
    // Without a context of the window there are no fonts, style or renderer to borrow, so nothing
    // is drawn.
    if (main == nullptr) return;
    // Made at the first card and kept for later waits. The style is copied only here, while the
    // font atlas is refreshed in each frame below.
    if (context_ == nullptr) {
        ImGuiIO& shared = ImGui::GetIO();
        const ImGuiStyle style = ImGui::GetStyle();
        context_ = ImGui::CreateContext(shared.Fonts);
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // Lets the card draw through the renderer the window has already set up; the destructor
        // detaches it again before the context is destroyed.
        io.BackendRendererUserData = shared.BackendRendererUserData;
        io.BackendRendererName = shared.BackendRendererName;
        io.BackendFlags = shared.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset;
        io.FontDefault = shared.FontDefault;
        io.FontGlobalScale = shared.FontGlobalScale;
        ImGui::GetStyle() = style;
        ImGui::SetCurrentContext(main);
    }
    // The window swaps in a newly baked atlas between its frames and frees the old one: the
    // card draws with the atlas the window has now.
    ImFontAtlas* window_fonts = ImGui::GetIO().Fonts;
    // Taken once per wait, before anything is drawn over the back buffer. A second capture would
    // contain the card itself.
    if (backdrop_ == 0) capture_backdrop();

    int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
    glfwGetWindowSize(window_, &width, &height);
    glfwGetFramebufferSize(window_, &pixel_width, &pixel_height);
    // Guards the two divisions below, and returns while the window's context is still the current
    // one.
    if (width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts = window_fonts;
    const auto now = std::chrono::steady_clock::now();
    // The measured time since the last frame, but at least 0.1 ms, because the toolkit does not
    // accept a step of zero.
    io.DeltaTime = std::max(1e-4f, std::chrono::duration<float>(now - last_frame_).count());
    last_frame_ = now;
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixel_width) / static_cast<float>(width),
                                        static_cast<float>(pixel_height) / static_cast<float>(height));
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    // The remembered press makes the button count as down for one frame even if it is already up;
    // the next frame then sees the release that completes the click.
    io.MouseDown[0] =
        std::exchange(pressed, false) || glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;

    ImGui::NewFrame();
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    // The front buffer reads bottom up.
    back->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(backdrop_)),
                   ImVec2(0, 0), io.DisplaySize, ImVec2(0, 1), ImVec2(1, 0));
    back->AddRectFilled(ImVec2(0, 0), io.DisplaySize, IM_COL32(0, 0, 0, 96));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // Wide enough for a progress bar of its own: an auto-sized card would shrink it to nothing.
    constexpr float kCardWidth = 320;
    // At least 320 wide and at most as large as the window; the height follows the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kCardWidth, 0), ImVec2(io.DisplaySize.x, io.DisplaySize.y));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("##waiting", nullptr, flags)) {
        ImGui::TextUnformatted(card_->title.c_str());
        // Work that reports no fraction, such as a script, gets a card without a bar.
        if (fraction_) {
            // Drawn in the theme's colours: the toolkit's bar takes the card's own colour.
            const theme::Palette& palette = theme::palette();
            // The card's least width without its padding on both sides: with a padding of 8 that
            // is 320 - 16 = 304.
            const float width = kCardWidth - 2 * ImGui::GetStyle().WindowPadding.x;
            const ImVec2 at = ImGui::GetCursorScreenPos();
            constexpr float kBarHeight = 6;
            ImDrawList* list = ImGui::GetWindowDrawList();
            list->AddRectFilled(at, ImVec2(at.x + width, at.y + kBarHeight),
                                theme::packed(palette.separator), kBarHeight / 2);
            // Clamped, so a fraction of 1.2 fills the bar and does not run past it. At 0.25 a bar
            // 304 wide is filled for 76.
            list->AddRectFilled(
                at, ImVec2(at.x + width * std::clamp(*fraction_, 0.0f, 1.0f), at.y + kBarHeight),
                theme::packed(palette.accent), kBarHeight / 2);
            // Drawing into the list does not move the layout on, so this reserves the bar's space;
            // the seconds would otherwise be written over it.
            ImGui::Dummy(ImVec2(width, kBarHeight));
        }
        ImGui::TextDisabled("%.0f s", seconds_);
        // An empty label leaves the button out, for work that offers no stop on its card.
        if (!card_->stop_label.empty()) {
            ImGui::Spacing();
            const theme::Palette& palette = theme::palette();
            // Four colours and one style variable are pushed from here; the pops below must match
            // these counts, whichever button is drawn.
            ImGui::PushStyleColor(ImGuiCol_Button, theme::packed(palette.input_bg));
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, theme::packed(palette.hover_bg));
            ImGui::PushStyleColor(ImGuiCol_ButtonActive, theme::packed(palette.pressed_bg));
            ImGui::PushStyleColor(ImGuiCol_Border, theme::packed(palette.border));
            ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
            if (stop_) {
                ImGui::BeginDisabled();
                ImGui::Button(card_->stopping_label.c_str());
                ImGui::EndDisabled();
            } else if (ImGui::Button(card_->stop_label.c_str())) {
                // Seen by turn() right after this draw, so the click is reported without waiting
                // for another turn.
                stop_ = true;
            }
            ImGui::PopStyleVar();
            ImGui::PopStyleColor(4);
        }
    }
    ImGui::End();
    ImGui::Render();
    // A card names documents, whose characters the atlas may draw on demand.
    bool more = false;
    // Needs the finished draw data, so it follows Render(), and it must come before the lists are
    // drawn, or newly needed characters would be missing from the texture.
    native::draw_and_upload_glyphs(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts,
                                   theme::palette().dark, more);

    const theme::Color c = theme::palette().canvas_bg;
    // In pixels, where the toolkit's display size is in window units; the framebuffer scale set
    // above links the two.
    glViewport(0, 0, pixel_width, pixel_height);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must match the renderer the window was set up with, since the card borrows its state.
    if (gpu_) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    } else {
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    }
    // Takes the finished picture, card included, while it is still in the back buffer; after the
    // swap that content is no longer defined.
    read_back_screenshot(control_.get(), pixel_width, pixel_height);
    glfwSwapBuffers(window_);
    drawn_ = true;
    ImGui::SetCurrentContext(main);
}

// Holds no state of its own: the wait, its input and its card belong to the shared frames, which
// must outlive this adapter.
ScriptWaitFrames::ScriptWaitFrames(WaitFrames& frames) : frames_(frames) {}

bool ScriptWaitFrames::waiting(std::chrono::milliseconds ran) {
    // A local card is enough, as turn() drops its pointer to it before returning. The empty
    // fraction means that no bar is drawn.
    const WaitCard card = script_card();  // in the language of the moment
    return frames_.turn(card, ran, std::nullopt);
}

}  // namespace folionix::ui
