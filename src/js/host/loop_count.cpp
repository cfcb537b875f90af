#include "js/host/loop_count.hpp"

#include "js/host/jsapi.hpp"
#include "js/host/uncounted_built_ins.hpp"

namespace folionix::js {
namespace {

// Calls between two looks: varied within this range, so that a loop whose calls repeat with
// the same period is not always seen at the same place of its period.
constexpr std::uint32_t kShortestLook = 32;
constexpr std::uint32_t kLookSpread = 32;

// Whether the engine is in one of its own built-ins: one written in script is the innermost
// frame, one written in the engine's code was called uncounted.
bool in_built_in(JSContext* cx) {
    if (in_uncounted_call(cx)) return true;
    JS::RootedObject frame(cx);
    if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(1)))) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (!frame) return false;
    // Skipping the engine's own frames, the one frame captured leaves nothing to read.
    std::uint32_t line = 0;
    return JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude) ==
           JS::SavedFrameResult::AccessDenied;
}

}  // namespace

std::uint32_t LoopCount::next_look() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return kShortestLook + (seed_ >> 27) % kLookSpread;
}

bool LoopCount::passed(JSContext* cx, std::uint64_t limit) {
    ++counted_;
    ++since_look_;
    // At the limit the look comes at once: a built-in's calls never stop the run by themselves.
    if (since_look_ >= look_after_ || counted_ > limit) {
        if (in_built_in(cx)) counted_ -= since_look_;
        since_look_ = 0;
        look_after_ = next_look();
    }
    return counted_ > limit;
}

}  // namespace folionix::js
