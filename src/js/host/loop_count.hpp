#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JSContext;

namespace folionix::js {

// The texts a run handed to the engine, by the name the engine gives their places.
class ScriptTexts {
  public:
    void add(std::string name, std::string_view text) {
        texts_.emplace_back(std::move(name), text);
    }
    // None for code the run did not hand over itself (what a script evaluates in turn).
    const std::string_view* find(std::string_view name) const {
        for (const auto& [known, text] : texts_)
            if (known == name) return &text;
        return nullptr;
    }

  private:
    std::vector<std::pair<std::string, std::string_view>> texts_;
};

// The times round the loops of a run's own script, which its loop limit bounds. The engine calls
// the run's interrupt at every loop head and function entry, and also at every element of a
// spread and of its built-ins written in script (`fill`, `map`, `from` ...), and the host calls
// those written in its own code uncounted (`join`, `JSON.stringify`: uncounted_built_ins.hpp).
// Only the script's loops count: a walk the engine makes over one value is not the script's loop
// however long the value, and calls are bounded by the call-depth limit, so a script that works
// through many calls and few rounds is not stopped as looping. A callback's own loops count.
//
// Which code the engine is in is looked at now and then, since the look costs far more than a
// call; the calls since the last look are counted as that code's. A look in the script's own code
// reads what it is from the script's text at the engine's place (js/script_places.hpp); the place
// the engine gives for a round of a loop without a condition is whatever came before the loop,
// which can read as a call's entry or a spread, so those looks still count one call in
// kEntryShare: no endless loop escapes the limit, it only meets it later.
class LoopCount {
  public:
    // One call of the run's interrupt; true once the script's own count is past `limit`.
    bool passed(JSContext* cx, std::uint64_t limit, const ScriptTexts& texts);

  private:
    std::uint32_t next_look();

    std::uint64_t counted_ = 0;
    std::uint64_t entries_ = 0;  // calls of looks at entries and spreads not yet counted
    std::uint32_t since_look_ = 0;
    std::uint32_t look_after_ = 1;
    std::uint32_t seed_ = 0x9e3779b9u;
};

// How many calls at a place read as an entry or a spread count as one time round a loop.
inline constexpr std::uint64_t kEntryShare = 64;

}  // namespace folionix::js
