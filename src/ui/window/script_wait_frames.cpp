/*
 * Keeps a window responsive from inside a blocking wait: waiting() is called again and again, and
 * each call polls events, serves the automation channel and, when a frame is due, draws the card.
 * The first call after a pause runs begin(), which swaps the window's input callbacks for the two
 * here; ended() puts them back and must follow before the window handles input again. Key press,
 * card button, automation command and window close all meet in one flag, stop_, which waiting()
 * returns. The card has a toolkit context of its own, so the window's half-built frame is left
 * untouched, and draw() makes the window's context current again before it returns.
 */
#include "ui/window/script_wait_frames.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/automation/host.hpp"
#include "ui/automation/step.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/automation/automation_hooks.hpp"
#include "ui/window/automation/automation_state.hpp"

namespace folionix::ui {
namespace {

// Runs shorter than this draw nothing: a frame of the card would only flicker.
constexpr std::chrono::milliseconds kQuietTime{250};
// About 30 frames a second, as 1000 / 33 is roughly 30.
constexpr std::chrono::milliseconds kFramePeriod{33};
// The one id that list_commands offers, run_command accepts and the busy answer names, so the
// three cannot drift apart.
constexpr const char* kStopCommand = "script.stop";

// The input the window's own handlers would have had, taken while the script runs: the card's
// button and the keys that stop the script; the rest is dropped.
struct HeldInput {
    // A null member means the window had no such handler; giving null back to GLFW restores just
    // that.
    GLFWmousebuttonfun button = nullptr;
    GLFWkeyfun key = nullptr;
    GLFWcharfun character = nullptr;
    GLFWscrollfun scroll = nullptr;
    GLFWcursorposfun cursor = nullptr;
};
// GLFW callbacks are plain functions and carry no object, so the active wait is found through this
// pointer. It is set from begin() to ended() and null otherwise.
ScriptWaitFrames* waiting_frames = nullptr;
// Remembers a press until the next drawn frame. A click that goes down and up between two draws
// would be missed if only the button's current state were read.
bool pressed = false;

void on_button(GLFWwindow*, int button, int action, int) {
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) pressed = true;
}

void on_key(GLFWwindow*, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && waiting_frames) waiting_frames->stop();
}

// Each glfwSet...Callback call returns the handler it replaces, which is how the old ones are
// collected. Setting null makes GLFW drop typed characters, scrolling and cursor moves.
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

// There is room for one set of handlers. Taking input twice without giving it back would store
// this file's own handlers as the window's; the active_ test before begin() prevents that.
HeldInput held_input;

control::Json state_while_waiting(const ScriptWaitFrames& frames) {
    control::Json running = control::Json::object();
    running["seconds"] = frames.seconds();
    running["stopping"] = frames.stopping();
    control::Json state = control::Json::object();
    state["script_running"] = std::move(running);
    return state;
}

// The automation channel while the script runs: it reads the window's state as "a script is
// running", takes screenshots, and runs only the commands that end the wait.
class WaitingHost : public control::Host {
  public:
    WaitingHost(ScriptWaitFrames& frames, GLFWwindow* window) : frames_(frames), window_(window) {}

    control::Json state_snapshot() override { return state_while_waiting(frames_); }
    control::Json comments() override { return nullptr; }
    control::WindowMetrics window() override {
        int width = 0, height = 0, pixels = 0, unused = 0;
        glfwGetWindowSize(window_, &width, &height);
        glfwGetFramebufferSize(window_, &pixels, &unused);
        // Pixels per window unit: a framebuffer 1600 wide over a window 800 wide gives 2. A width
        // of 0 falls back to 1 instead of dividing by zero.
        const float scale = width > 0 ? static_cast<float>(pixels) / static_cast<float>(width) : 1;
        return {static_cast<float>(width) , static_cast<float>(height), scale};
    }
    control::Json list_commands() override {
        control::Json entry = control::Json::object();
        entry["id"] = kStopCommand;
        entry["enabled"] = true;
        return control::Json::array({std::move(entry)});
    }
    control::Reply run_command(std::string_view id) override {
        if (id != kStopCommand) return busy();
        // Only raises the flag. The reply says the command ran, not that the script has ended,
        // which the "stopping" field of the state shows in the meantime.
        frames_.stop();
        control::Json reply = control::Json::object();
        reply["ran"] = id;
        return reply;
    }
    control::Reply apply_panel_op(bool, const control::Json&) override { return busy(); }
    control::Reply set_option(std::string_view, std::string_view) override { return busy(); }
    control::Reply open(std::string_view) override { return busy(); }
    bool request_quit() override {
        frames_.close_window();
        return true;
    }
    void request_inner_size(float, float) override {}
    void request_repaint() override {}

  private:
    // The shared refusal for whatever would touch the document or the window's panels during the
    // wait.
    static control::Reply busy() {
        return std::unexpected(fmt::format(
            "a script of the document is running; only {} runs until it ends", kStopCommand));
    }

    // A host lives on the stack for one waiting() call, so a plain reference to the frames is
    // enough.
    ScriptWaitFrames& frames_;
    GLFWwindow* window_;
};

}  // namespace

// The channel is held as a reference to the caller's shared_ptr, so one filled in later is seen
// here. That shared_ptr must outlive this object.
ScriptWaitFrames::ScriptWaitFrames(GLFWwindow* window, bool gpu,
                                   const std::shared_ptr<control::State>& control)
    : window_(window), gpu_(gpu), control_(control) {}

ScriptWaitFrames::~ScriptWaitFrames() {
    // Without this the window would keep callbacks that reach for a destroyed object.
    if (active_) ended();
    // No card was drawn if the script was quick each time, and then there is no context to
    // destroy.
    if (context_ == nullptr) return;
    ImGuiContext* main = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The renderer's state is the window's context's, lent to this one.
    ImGui::GetIO().BackendRendererUserData = nullptr;
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(main);
}

void ScriptWaitFrames::close_window() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
    stop_ = true;
}

bool ScriptWaitFrames::waiting(std::chrono::milliseconds ran) {
    seconds_ = std::chrono::duration<double>(ran).count();
    // begin() clears stop_, so it has to run before events are polled; otherwise a stop asked for
    // in this call would be lost.
    if (!active_) begin();
    glfwPollEvents();
    // A close asked for now waits until the script has ended; the flag stays for the window.
    if (glfwWindowShouldClose(window_)) stop_ = true;
    // Null until the channel exists; the wait then goes on without it.
    if (control_) {
        WaitingHost host(*this, window_);
        control::run_step(control_->link, host, glfwGetTime());
    }
    const auto now = std::chrono::steady_clock::now();
    // next_frame_ starts at the clock's epoch, so the first call at or past the quiet time draws
    // at once. With calls at 100, 260 and 270 ms, only the one at 260 draws, and the next frame is
    // due at 293.
    if (ran >= kQuietTime && now >= next_frame_) {
        next_frame_ = now + kFramePeriod;
        draw();
    }
    // Read after drawing, so a click on the card's button counts in this same call. The flag stays
    // up until the next begin().
    return stop_;
}

void ScriptWaitFrames::begin() {
    active_ = true;
    stop_ = false;
    pressed = false;
    waiting_frames = this;
    // Comes after the pointer and the press flag are set, so the new handlers find them ready.
    held_input = take_input(window_);
    last_frame_ = std::chrono::steady_clock::now();
    next_frame_ = {};
}

void ScriptWaitFrames::ended() {
    // Makes a second call harmless, for instance when the destructor follows a normal end.
    if (!active_) return;
    active_ = false;
    give_back_input(window_, held_input);
    waiting_frames = nullptr;
    if (backdrop_ != 0) {
        glDeleteTextures(1, &backdrop_);
        // Zero marks the picture as not taken, so the next script captures a fresh one.
        backdrop_ = 0;
    }
    glfwPostEmptyEvent();  // the window draws itself again at once
}

// The picture the window showed last, read once, under the card.
void ScriptWaitFrames::capture_backdrop() {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. Only level 0 is filled here, and without a
    // plain filter the texture would be incomplete and not show the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The frame that started the script has drawn nothing yet, so the back buffer still holds
    // the picture last shown (the swap copies it out on the drivers this runs on).
    glReadBuffer(GL_BACK);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
    backdrop_ = texture;
}

void ScriptWaitFrames::draw() {
    ImGuiContext* main = ImGui::GetCurrentContext();
    if (main == nullptr) return;
    if (context_ == nullptr) {
        ImGuiIO& shared = ImGui::GetIO();
        // Copied by value while the window's context is current, because GetStyle() answers for
        // whichever context is current at the call.
        const ImGuiStyle style = ImGui::GetStyle();
        context_ = ImGui::CreateContext(shared.Fonts);
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        // No settings or log file for the card, so it cannot write over the window's own.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.BackendRendererUserData = shared.BackendRendererUserData;
        io.BackendRendererName = shared.BackendRendererName;
        // Of the window's renderer flags only the vertex-offset one is passed on; the other bits
        // are masked out.
        io.BackendFlags = shared.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset;
        io.FontDefault = shared.FontDefault;
        io.FontGlobalScale = shared.FontGlobalScale;
        ImGui::GetStyle() = style;
        ImGui::SetCurrentContext(main);
    }
    // Must come before the glClear below, which wipes the back buffer the picture is read from.
    if (backdrop_ == 0) capture_backdrop();

    int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
    glfwGetWindowSize(window_, &width, &height);
    glfwGetFramebufferSize(window_, &pixel_width, &pixel_height);
    // A minimised window can report a size of 0, which would divide by zero in the scale below.
    // Leaving here is fine for the contexts, as the window's is still current.
    if (width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const auto now = std::chrono::steady_clock::now();
    // The toolkit requires a time step above zero, so two frames on the same clock tick count as
    // 0.1 ms.
    io.DeltaTime = std::max(1e-4f, std::chrono::duration<float>(now - last_frame_).count());
    last_frame_ = now;
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixel_width) / static_cast<float>(width),
                                        static_cast<float>(pixel_height) / static_cast<float>(height));
    double x = 0, y = 0;
    // Asked for directly, as the cursor callback is off during the wait.
    glfwGetCursorPos(window_, &x, &y);
    io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    // The exchange stands first so that the remembered press is used up in any case. A quick click
    // then shows as down in this frame and up in the next, which is the release the toolkit's
    // button waits for.
    io.MouseDown[0] =
        std::exchange(pressed, false) || glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;

    ImGui::NewFrame();
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    // The front buffer reads bottom up.
    back->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(backdrop_)),
                   ImVec2(0, 0), io.DisplaySize, ImVec2(0, 1), ImVec2(1, 0));
    // Black at 96 of 255, so about 38 percent darker.
    back->AddRectFilled(ImVec2(0, 0), io.DisplaySize, IM_COL32(0, 0, 0, 96));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("##script-running", nullptr, flags)) {
        ImGui::TextUnformatted(std::string(i18n::tr("A script of this document is running")).c_str());
        ImGui::TextDisabled("%.0f s", seconds_);
        ImGui::Spacing();
        // Once stopping, the button stays in place but disabled, as a further click could add
        // nothing.
        if (stop_) {
            ImGui::BeginDisabled();
            ImGui::Button(std::string(i18n::tr("Stopping the script")).c_str());
            ImGui::EndDisabled();
        } else if (ImGui::Button(std::string(i18n::tr("Stop the script")).c_str())) {
            stop_ = true;
        }
    }
    ImGui::End();
    ImGui::Render();

    const theme::Color c = theme::palette().canvas_bg;
    glViewport(0, 0, pixel_width, pixel_height);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (gpu_) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    } else {
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    }
    // Read before the swap, since the back buffer's content is undefined after it.
    read_back_screenshot(control_.get(), pixel_width, pixel_height);
    glfwSwapBuffers(window_);
    drawn_ = true;
    // The caller is still inside the window's own frame and goes on with this context.
    ImGui::SetCurrentContext(main);
}

}  // namespace folionix::ui
