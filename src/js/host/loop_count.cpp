#include "js/host/loop_count.hpp"

#include "js/host/jsapi.hpp"
#include "js/host/uncounted_built_ins.hpp"
#include "js/script_places.hpp"

namespace folionix::js {
namespace {

// Calls between two looks: varied within this range, so that a loop whose calls repeat with
// the same period is not always seen at the same place of its period.
constexpr std::uint32_t kShortestLook = 32;
constexpr std::uint32_t kLookSpread = 32;

enum class Code : std::uint8_t { BuiltIn, Loop, EntryOrWalk };

// The text of the script code whose place the engine gives, as UTF-8; empty where none.
std::string frame_source(JSContext* cx, JS::HandleObject frame) {
    JS::RootedString source(cx);
    if (JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude) !=
            JS::SavedFrameResult::Ok ||
        !source)
        return {};
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, source);
    if (!chars) {
        JS_ClearPendingException(cx);
        return {};
    }
    return chars.get();
}

// Which code the engine is in: one of its built-ins (one written in script is the innermost
// frame, one written in the engine's code was called uncounted), or the script's own, read from
// its text where the run knows it.
Code code_now(JSContext* cx, const ScriptTexts& texts) {
    if (in_uncounted_call(cx)) return Code::BuiltIn;
    JS::RootedObject frame(cx);
    if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(1)))) {
        JS_ClearPendingException(cx);
        return Code::Loop;
    }
    if (!frame) return Code::Loop;
    // Skipping the engine's own frames, the one frame captured leaves nothing to read.
    std::uint32_t line = 0;
    if (JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude) ==
        JS::SavedFrameResult::AccessDenied)
        return Code::BuiltIn;
    std::uint32_t column = 0;
    JS::GetSavedFrameColumn(cx, nullptr, frame, &column, JS::SavedFrameSelfHosted::Exclude);
    const std::string_view* text = texts.find(frame_source(cx, frame));
    if (text == nullptr) return Code::Loop;
    return script_step_at(*text, line, column) == ScriptStep::Loop ? Code::Loop
                                                                   : Code::EntryOrWalk;
}

}  // namespace

std::uint32_t LoopCount::next_look() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return kShortestLook + (seed_ >> 27) % kLookSpread;
}

bool LoopCount::passed(JSContext* cx, std::uint64_t limit, const ScriptTexts& texts) {
    ++counted_;
    ++since_look_;
    // At the limit the look comes at once: calls the script's loops did not make never stop the
    // run by themselves.
    if (since_look_ >= look_after_ || counted_ > limit) {
        switch (code_now(cx, texts)) {
            case Code::BuiltIn: counted_ -= since_look_; break;
            case Code::EntryOrWalk:
                counted_ -= since_look_;
                entries_ += since_look_;
                counted_ += entries_ / kEntryShare;
                entries_ %= kEntryShare;
                break;
            case Code::Loop: break;
        }
        since_look_ = 0;
        look_after_ = next_look();
    }
    return counted_ > limit;
}

}  // namespace folionix::js
