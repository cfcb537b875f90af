#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/host/host_state.hpp"
#include "js/host/jsapi.hpp"

namespace folionix::js {

// Every native is wrapped so that no C++ exception unwinds through the engine's frames: one
// that escapes stops the run as an internal failure.
template <bool (*Body)(JSContext*, JS::CallArgs&)>
bool native(JSContext* cx, unsigned argc, JS::Value* vp);

RunSlot* run_slot(JSContext* cx);
// Whether the run of `cx` is told to stop, an expired clock made the slot's stop: for the
// engine's own steps the host ends from inside, where no interrupt is looked at.
bool run_told_to_stop(JSContext* cx);
// Why a run ended without its value: a stop of the slot, running out of memory, or the pending
// exception as the engine renders it (taken from the context).
std::string failure_text(JSContext* cx, const RunSlot& slot);
// Throws the TypeError of the natives and gives false, to be returned by the native.
bool native_error(JSContext* cx, std::string_view message);
// Stops the run uncatchably as an internal failure; gives false.
bool internal_failure(JSContext* cx);

// The run's host state, borrowed for reading or writing for the length of one native step; none
// (with the TypeError thrown) when the context holds none. A borrow that conflicts with another
// stops the run.
class HostBorrow {
  public:
    HostBorrow(JSContext* cx, bool write);
    ~HostBorrow();
    HostBorrow(const HostBorrow&) = delete;
    HostBorrow& operator=(const HostBorrow&) = delete;
    explicit operator bool() const { return state_ != nullptr; }
    HostState* operator->() const { return state_; }
    HostState& operator*() const { return *state_; }

  private:
    RunSlot* slot_ = nullptr;
    HostState* state_ = nullptr;
    bool write_ = false;
};

// The text of a value: null and undefined give the empty text, anything else the engine's string
// conversion (which may run script code and throw: false then).
bool to_text(JSContext* cx, JS::HandleValue value, std::string& out);
// Fails as the engine does when out of memory if the text does not fit in the run's bound.
bool string_text(JSContext* cx, JSString* string, std::string& out);
// Charges what a native keeps of the script's values until the run ends (negative: gives it
// back); fails as the engine does when out of memory if it does not fit in the run's bound.
bool keep_for_run(JSContext* cx, std::int64_t bytes);
// A value a run hands to a field outlives the run in this many copies of its bytes: the
// document's own, the document's bytes written for the renderer, and the renderer's parse of
// them (measured in the window: each further 50 MB value an opening script set left 149 MiB
// behind once the run was over). It is charged at that size while the run goes, so that a run
// cannot hand over more than its bound could carry.
inline constexpr std::int64_t kHandedOverCopies = 3;
// Charges values of `bytes` handed to one field at what they will cost after the run, in place
// of `charged`, what its earlier values of this run were charged (updated); fails as
// keep_for_run does, charging nothing, when the difference does not fit.
bool charge_handed_over(JSContext* cx, std::uint64_t bytes, std::int64_t& charged);
// The first argument's text, or the named property's text when it is an object that is neither
// an Array nor callable.
bool message_arg(JSContext* cx, const JS::CallArgs& args, const char* property, std::string& out);
// null and undefined: none; an Array: each element's text; anything else: one text.
bool to_text_list(JSContext* cx, JS::HandleValue value, std::vector<std::string>& out);
// The engine's number conversion.
bool to_number(JSContext* cx, JS::HandleValue value, double& out);

JSString* new_string(JSContext* cx, std::string_view text);
bool set_string(JSContext* cx, JS::MutableHandleValue out, std::string_view text);

// A function whose one reserved slot holds a text (a field object's name).
JSObject* closure(JSContext* cx, JSNative call, unsigned length, const char* name,
                  std::string_view captured);
bool captured_text(JSContext* cx, const JS::CallArgs& args, std::string& out);

bool define_value(JSContext* cx, JS::HandleObject object, const char* name,
                  JS::HandleValue value, unsigned attributes);
bool define_string(JSContext* cx, JS::HandleObject object, const char* name,
                   std::string_view text, unsigned attributes);
bool define_number(JSContext* cx, JS::HandleObject object, const char* name, double number,
                   unsigned attributes);

// Attribute sets of the host's properties.
inline constexpr unsigned kFrozen = JSPROP_READONLY | JSPROP_PERMANENT;  // none of W, E, C
inline constexpr unsigned kConfigurableOnly = JSPROP_READONLY;         // C
inline constexpr unsigned kWritableConfigurable = 0;                   // W, C
inline constexpr unsigned kOpen = JSPROP_ENUMERATE;                     // W, E, C

template <bool (*Body)(JSContext*, JS::CallArgs&)>
bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    try {
        return Body(cx, args);
    } catch (...) {
        return internal_failure(cx);
    }
}

}  // namespace folionix::js
