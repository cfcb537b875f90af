/*
 * Rewrites a document smaller in two steps. optimize_input checks the open document and gathers
 * all that the work needs, so that optimize then runs without the engine. optimize removes the
 * chosen hidden information, runs the optimisation passes, merges duplicate objects and writes the
 * whole file, asking the progress callback between steps whether to go on.
 */
#include "engine/output/optimize_document.hpp"

#include "cos/bulk_reading.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/engine.hpp"
#include "optimize/optimize.hpp"
#include "organize/dedupe.hpp"
#include "redact/sanitize/remove.hpp"

namespace folionix::engine {

namespace {

// Stages 0, 4 and 5 are reported by optimize itself; the passes fill 1 to 3. Only images carry
// counts: 3 of 10 done gives {2, 3, 10}.
OptimizeStage stage_of(const optimize::Progress& progress) {
    switch (progress.kind) {
        case optimize::Progress::Kind::Images:
            return {2, progress.done, progress.total};
        case optimize::Progress::Kind::MergingFragments:
            return {1, 0, 0};
        case optimize::Progress::Kind::CleaningUp:
            break;
    }
    return {3, 0, 0};
}

// Cancelling keeps its own error kind, so that callers can tell it from a failure.
Error pass_error(const optimize::Error& error) {
    if (error.kind() == optimize::Error::Kind::Cancelled)
        return Error::cancelled();
    return Error::message(error.to_string());
}

}  // namespace

Result<OptimizeInput> optimize_input(const Engine& engine, std::uint64_t id,
                                     const optimize::Options& options,
                                     std::vector<std::uint8_t> categories) {
    const OpenDocument* doc = engine.find(id);
    if (doc == nullptr)
        return std::unexpected(Error::no_such_document());
    // Comes before the editability check, so a signed document is refused as signed even when it
    // can't be edited either.
    if (doc->has_signed_signatures())
        return std::unexpected(Error::signed_rewrite());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    for (const std::uint8_t code : categories) {
        // optimize casts these codes to the enum unchecked, so the range must be settled here.
        if (code >= redact::sanitize::kHiddenCategories) {
            return std::unexpected(Error::message("unknown kind of hidden information"));
        }
    }
    cos::SaveOptions save_options = document_save_options(engine.clock, id);
    save_options.object_streams = true;
    // The fork's document is handed over because optimize changes its input in place.
    return OptimizeInput{doc->document->fork().document, std::move(categories),
                         std::move(save_options), options};
}

Result<OptimizeResult> optimize(OptimizeInput input, const OptimizeProgress& progress) {
    if (!progress(OptimizeStage{0}))
        return std::unexpected(Error::cancelled());
    cos::Document& document = input.document;
    std::vector<redact::sanitize::CategoryCount> removed;
    if (!input.categories.empty()) {
        std::vector<redact::sanitize::HiddenCategory> categories;
        for (const std::uint8_t code : input.categories) {
            categories.push_back(static_cast<redact::sanitize::HiddenCategory>(code));
        }
        // Runs before the passes, so that they and the merging work only on what is left.
        auto found = redact::sanitize::remove_hidden_information(document, categories);
        // A document with nothing of those kinds is simply optimised.
        if (found) {
            removed = std::move(*found);
        } else if (found.error().kind() != redact::RedactError::Kind::NothingHidden) {
            return std::unexpected(
                Error::wrapped(Error::Kind::Redaction, found.error().to_string()));
        }
    }
    auto report = optimize::optimize(document, input.options, [&](const optimize::Progress& p) {
        return progress(stage_of(p));
    });
    if (!report)
        return std::unexpected(pass_error(report.error()));
    if (!progress(OptimizeStage{4}))
        return std::unexpected(Error::cancelled());
    // Gathered only now, because the steps above may have changed which objects exist.
    std::vector<cos::ObjectId> ids;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        ids.push_back({number, document.generation_of(number)});
    }
    const std::uint64_t merged = organize::dedupe::merge_duplicate_objects(document, ids, false);
    // The last chance to cancel, as writing asks no more. The changed document is then dropped
    // with `input`, and no bytes are returned.
    if (!progress(OptimizeStage{5}))
        return std::unexpected(Error::cancelled());
    auto bytes = document.write_full(input.save_options);
    if (!bytes)
        return std::unexpected(Error::write_failed(bytes.error().to_string()));
    return OptimizeResult{cos::make_buffer(std::move(*bytes)), std::move(removed), *report, merged};
}

}  // namespace folionix::engine
