/*
 * Plays queued batches into the toolkit's input state. In each frame prepare comes first and moves
 * one planned toolkit frame into current_; apply then writes it over the real input and empties
 * current_, so no frame is applied twice. Pointer, buttons and held modifiers persist between
 * frames, because the toolkit has to see them again in each frame. The queue's lock is taken in
 * prepare alone, and apply works on the object's own state.
 */
#include "ui/automation/input_synthesis.hpp"

#include <algorithm>
#include <mutex>

#include <GLFW/glfw3.h>
#include <imgui.h>

#include "ui/automation/link.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"

namespace folionix::ui::control {
namespace {

// What an event changes that may change only once per toolkit frame: a button or a key.
std::optional<int> state_slot(const InputEvent& event) {
    if (const auto* b = std::get_if<PointerButton>(&event)) {
        // Buttons map to -1, -2 and -3, which cannot collide with the positive codes that key_code
        // returns.
        return -1 - static_cast<int>(b->button);
    }
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        return k->key;
    }
    return std::nullopt;
}

int button_index(MouseButton button) {
    // The indices follow the toolkit's MouseDown order: left, right, middle.
    switch (button) {
        case MouseButton::Primary:
            return 0;
        case MouseButton::Secondary:
            return 1;
        case MouseButton::Middle:
            return 2;
    }
    return 0;
}

}  // namespace

std::vector<InputBatch> plan_frames(const InputBatch& batch) {
    std::vector<InputBatch> frames(1);
    std::vector<int> changed;
    for (const InputEvent& event : batch) {
        if (const auto slot = state_slot(event)) {
            // A second change to the same slot opens a new frame, and the record starts afresh
            // with it. Move, press, release gives two frames: move with press, then release.
            // Different keys may change in the same frame, and the order of events is kept.
            if (std::find(changed.begin(), changed.end(), *slot) != changed.end()) {
                frames.emplace_back();
                changed.clear();
            }
            changed.push_back(*slot);
        }
        frames.back().push_back(event);
    }
    return frames;
}

const std::optional<InputBatch>& InputSynthesis::prepare(InputQueue& shared) {
    current_.reset();
    std::lock_guard lock(shared.mutex);
    // A new batch is planned only after the previous one has been played out, so batches never
    // mix. plan_frames returns at least one frame, so even an empty batch takes up a frame and is
    // counted.
    if (frames_.empty() && !shared.input.empty()) {
        for (InputBatch& frame : plan_frames(shared.input.front())) {
            frames_.push_back(std::move(frame));
        }
        shared.input.pop_front();
    }
    if (frames_.empty()) {
        // Idle frames count as well: a request waits for one frame more than its batches, and that
        // extra frame may have nothing to play.
        ++shared.delivered;
        return current_;
    }
    current_ = std::move(frames_.front());
    frames_.pop_front();
    if (frames_.empty()) {
        ++shared.delivered;
    }
    return current_;
}

WidgetActions InputSynthesis::apply(ImGuiIO& io) {
    WidgetActions actions;
    // A real pointer that moved takes over from the synthetic one (unless a synthetic drag holds a
    // button).
    const bool real_valid = ImGui::IsMousePosValid(&io.MousePos);
    const std::pair<float, float> real{io.MousePos.x, io.MousePos.y};
    if (pointer_ && real_valid && last_real_pointer_ && *last_real_pointer_ != real &&
        std::none_of(buttons_.begin(), buttons_.end(), [](bool b) { return b; })) {
        pointer_.reset();
    }
    // Recorded before MousePos is overwritten below, so real positions are compared with real
    // ones. If the last was (100, 50) and this one is (101, 50), the synthetic pointer gives way,
    // though a move in this frame's batch sets it again.
    last_real_pointer_ = real_valid ? std::optional(real) : std::nullopt;

    Modifiers now = held_;
    if (current_) {
        now = write(*current_, io, actions);
        current_.reset();
    }
    // Read after write has run, so a synthetic press of a modifier key counts here just as a real
    // one does.
    auto real_key = [&](int a, int b) { return io.KeysDown[a] || io.KeysDown[b]; };
    io.KeyCtrl = now.ctrl || real_key(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
    io.KeyShift = now.shift || real_key(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT);
    io.KeyAlt = now.alt || real_key(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT);
    io.KeySuper = now.mac_cmd || real_key(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER);
    if (pointer_) {
        io.MousePos = ImVec2(pointer_->first, pointer_->second);
    }
    for (int i = 0; i < 3; ++i) {
        // Combined with "or", so a button the user really holds stays down when the synthetic one
        // is released.
        io.MouseDown[i] = io.MouseDown[i] || buttons_[i];
    }
    return actions;
}

Modifiers InputSynthesis::write(const InputBatch& frame, ImGuiIO& io, WidgetActions& actions) {
    Modifiers now = held_;
    // Adds an event's modifiers to this frame only; held_ is left alone. Command also sets ctrl,
    // since apply passes on ctrl and not command.
    auto merge = [&](const Modifiers& m) {
        now.alt = now.alt || m.alt;
        now.ctrl = now.ctrl || m.ctrl || m.command;
        now.command = now.command || m.command;
        now.shift = now.shift || m.shift;
        now.mac_cmd = now.mac_cmd || m.mac_cmd;
    };
    for (const InputEvent& event : frame) {
        if (const auto* text = std::get_if<TextEvent>(&event)) {
            canvas::queue_typed_text(io, text->text);
        } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
            if (key->key >= 0 && key->key < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) {
                io.KeysDown[key->key] = key->pressed;
            }
            merge(key->modifiers);
        } else if (const auto* mods = std::get_if<ModifiersEvent>(&event)) {
            held_ = mods->held;
            // Replaces whatever was merged so far, so a ModifiersEvent belongs at the front of its
            // batch, where with_modifiers puts it.
            now = held_;
        } else if (const auto* moved = std::get_if<PointerMoved>(&event)) {
            pointer_ = std::pair{moved->x, moved->y};
        } else if (const auto* button = std::get_if<PointerButton>(&event)) {
            pointer_ = std::pair{button->x, button->y};
            buttons_[button_index(button->button)] = button->pressed;
            merge(button->modifiers);
        } else if (const auto* action = std::get_if<ActionRequest>(&event)) {
            actions.emplace_back(action->action, action->target);
        }
    }
    return now;
}

}  // namespace folionix::ui::control
