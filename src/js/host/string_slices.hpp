#pragma once

// What the host's bounded string searches share (string_search.cpp says why they exist): each
// is a function whose reserved slots hold the engine's function it stands for and the engine's
// search it slices, and a dear search is a series of the engine's searches over slices of the
// text, each trying a bounded number of places, with the run's interrupt looked at between.
#include <cstddef>

#include "js/host/jsapi.hpp"

namespace folionix::js {

inline constexpr std::size_t kEngineFunctionSlot = 0;
inline constexpr std::size_t kSlicedSearchSlot = 1;

// Whether trying a pattern of this length at this many places is too long for one step.
bool dear_search(std::size_t places, std::size_t pattern_length);

JS::Value callee_slot(const JS::CallArgs& args, std::size_t slot);

// The engine's own function on the call as it came: for what needs no bound.
bool call_engine_as_given(JSContext* cx, const JS::CallArgs& args);
// The engine's own function on values already converted, which it converts again without
// effect; the answer is the call's.
bool call_engine_on(JSContext* cx, const JS::CallArgs& args, JS::HandleString text,
                    JS::HandleString pattern, JS::HandleValue second);
bool call_engine_on(JSContext* cx, const JS::CallArgs& args, JS::HandleString text,
                    JS::HandleValue pattern, JS::HandleValue second);

// The first place at or after `from` where the pattern starts, or -1; `index_of` is the
// engine's indexOf. False with the failure pending or the run stopped.
bool sliced_index_of(JSContext* cx, JS::HandleValue index_of, JS::HandleString text,
                     JS::HandleString pattern, std::size_t from, double& found);
// The last place at or before `upto`, or -1; `last_index_of` is the engine's lastIndexOf.
bool sliced_last_index_of(JSContext* cx, JS::HandleValue last_index_of, JS::HandleString text,
                          JS::HandleString pattern, std::size_t upto, double& found);

}  // namespace folionix::js
