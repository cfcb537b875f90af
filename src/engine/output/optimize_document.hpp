#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/error.hpp"
#include "optimize/options.hpp"
#include "redact/sanitize/scan.hpp"

namespace folionix::engine {

class Engine;

// Everything an optimisation needs, taken on the session's thread; self-contained afterwards.
struct OptimizeInput {
    cos::Document document;  // a copy: shares the file bytes, has its own changes
                             // Hidden information to remove first, as codes of
                             // redact::sanitize::HiddenCategory; empty:
    // none.
    std::vector<std::uint8_t> categories;
    cos::SaveOptions save_options;  // date and identifier of the new file, object streams
    optimize::Options options;
};

// What the progress callback hears: 0 before anything, 1 to 3 from the optimiser (2 carries
// its image counts), 4 before duplicate objects are merged, 5 before the file is written.
struct OptimizeStage {
    std::uint64_t stage = 0;
    std::uint64_t done = 0;
    std::uint64_t total = 0;

    bool operator==(const OptimizeStage&) const = default;
};

// Answers false to cancel.
using OptimizeProgress = std::function<bool(const OptimizeStage&)>;

struct OptimizeResult {
    cos::SharedBuffer bytes;                               // the optimised file, written anew
    std::vector<redact::sanitize::CategoryCount> removed;  // hidden information removed
    optimize::Report report;
    std::uint64_t merged = 0;  // duplicate objects merged
};

// Copies the document with the settings and today's date. Refuses signed documents (a rewrite
// breaks their signatures), documents that cannot be edited and unknown removal codes.
Result<OptimizeInput> optimize_input(const Engine& engine, std::uint64_t id,
                                     const optimize::Options& options,
                                     std::vector<std::uint8_t> categories);

// Removes the hidden information asked for, runs the optimiser's pass on the copy, merges
// identical objects and writes the whole file, asking the callback at fixed points. Only an
// answer of false gives "cancelled".
Result<OptimizeResult> optimize(OptimizeInput input, const OptimizeProgress& progress);

}  // namespace folionix::engine
