#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace folionix::js {

// The address of a function the engine exports, or nullptr.
void* engine_symbol(const char* symbol);

// Makes the engine's exported function `symbol` begin with a jump to `replacement`, when its
// code begins with `known` (of at least `moved` bytes: whole instructions, none of which
// depends on where it sits, then whatever else the replacement relies on). Gives the engine's
// own function, the one to call for what it did before: the `moved` bytes copied, then a jump
// back behind them. nullptr, with nothing changed, when the bytes differ or the code cannot be
// written. Once for each function, before any engine code runs, since its code is rewritten.
void* patch_engine_function(const char* symbol, std::span<const std::uint8_t> known,
                            std::size_t moved, const void* replacement);

// Makes the engine's exported function `symbol`, a stub that only passes its arguments on to
// another function, jump to `replacement` instead, for good: the stub is not kept. `known` is
// the stub's code up to the next function, -1 where a byte may differ between builds (the
// target of its jump); it must span the 13 bytes the jump takes. False, with nothing changed,
// when the code differs or cannot be written. Before any engine code runs.
bool redirect_engine_function(const char* symbol, std::span<const std::int16_t> known,
                              const void* replacement);

}  // namespace folionix::js
