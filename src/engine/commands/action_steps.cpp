/*
 * Runs one step of an action on an open document, logs its result and reports which document the
 * next step should use. run_action_step carries out text recognition, size reduction, field
 * detection and scripts through their own helpers; the other kinds become an EditOp in edit_for
 * and go through apply_change. An error from one of those helpers ends the call, while a failed
 * edit is only logged. Size reduction closes and reopens the document, so a caller must go on with
 * the identifier in the returned StepOutcome.
 */
#include "engine/commands/action_steps.hpp"

#include <array>
#include <numeric>

#include <fmt/format.h>

#include "engine/commands/detect_form_fields.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/commands/field_action.hpp"
#include "engine/commands/recognize_text.hpp"
#include "engine/output/optimize_document.hpp"
#include "engine/session/engine.hpp"
#include "redact/sanitize/scan.hpp"

namespace folionix::engine {
namespace {

using K = ActionStep::Kind;

// Indexed by the numeric value of ActionStep::Kind, so the order must follow the enumerators; a
// kind added in the middle needs its label at the same place.
constexpr std::array<std::string_view, kActionStepKinds> kLabels = {
    "Recognize text",     "Reduce file size",   "Remove hidden information",
    "Sanitize document",  "Flatten comments",   "Flatten form fields",
    "Add watermark",      "Add footer",         "Add header",
    "Set document title", "Detect form fields", "Run a JavaScript",
};

PageList every_page(const Engine& engine, std::uint64_t document) {
    const OpenDocument* doc = engine.find(document);
    // Page indices from 0; an unknown document gives an empty list rather than an error.
    PageList pages(doc == nullptr ? 0 : doc->page_count());
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    return pages;
}

// The optimiser's everyday settings: images above 225 ppi brought down to 150 as JPEG at
// quality 60, and the clean-ups that never lose what a reader sees.
optimize::Options reduction_options() {
    const optimize::ImageSettings images{150, 225, optimize::ImageCompression::Jpeg, 60, true};
    optimize::Options options;
    options.colour_images = images;
    options.grey_images = images;
    options.merge_image_fragments = true;
    options.discard_thumbnails = true;
    options.discard_alternates = true;
    // Tags carry the structure that screen readers rely on, so they stay although dropping them
    // would save bytes.
    options.discard_tags = false;
    options.discard_print_settings = false;
    options.flate_encode_streams = true;
    options.remove_invalid_links = true;
    options.remove_unreferenced_destinations = true;
    return options;
}

std::string reopen_text(const OpenError& error) {
    switch (error.kind()) {
        case OpenError::Kind::PasswordRequired:
            return "the document is protected by a password";
        case OpenError::Kind::WrongPassword:
            return "the password is incorrect";
        case OpenError::Kind::NotPdf:
            return "the file is not a readable PDF: " + error.reason();
        case OpenError::Kind::Engine:
            break;
    }
    return error.error().to_string();
}

Result<StepOutcome> reduce_file_size(Engine& engine, std::uint64_t document,
                                     std::vector<std::string>& log) {
    // The document stays open until the optimised bytes exist, so an error from either of the two
    // calls below returns before anything is closed.
    auto input = optimize_input(engine, document, reduction_options(), {});
    if (!input)
        return std::unexpected(std::move(input).error());
    auto result = optimize(std::move(*input), [](const OptimizeStage&) { return true; });
    if (!result)
        return std::unexpected(std::move(result).error());
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr)
        return std::unexpected(Error::no_such_document());
    // Measured against the file as it was opened, whatever earlier steps changed.
    const std::size_t before = doc->file_bytes ? doc->file_bytes->size() : 0;
    const std::size_t after = result->bytes ? result->bytes->size() : 0;
    log.push_back(fmt::format("Reduce file size: {} → {} bytes", before, after));
    // The name is copied because doc must not be used once the document is closed.
    std::string name = doc->name;
    engine.close(document);
    auto reopened = engine.open_bytes(std::move(name), std::nullopt, result->bytes);
    if (!reopened)
        return std::unexpected(Error::message("the edited document could not be reopened: " +
                                              reopen_text(reopened.error())));
    // The one outcome with the flag set: the document was reopened, and its identifier is the one
    // open_bytes gave.
    return StepOutcome{true, *reopened};
}

// Expects a kind that run_action_step does not handle itself. The default is the title step, so a
// new kind without a case here would overwrite the title with its text.
EditOp edit_for(const Engine& engine, std::uint64_t document, const ActionStep& step) {
    switch (step.kind) {
        case K::RemoveHiddenInformation: {
            EditOp::RemoveHiddenInformation op;
            // Selects every category by its index, so the list grows with kHiddenCategories
            // without a change here.
            for (std::size_t c = 0; c < redact::sanitize::kHiddenCategories; ++c)
                op.options.push_back(static_cast<std::uint8_t>(c));
            return EditOp{op};
        }
        case K::Sanitize:
            return EditOp{EditOp::SanitizeDocument{}};
        case K::FlattenComments:
            // The first flag is for comments, the second for form fields.
            return EditOp{EditOp::Flatten{true, false}};
        case K::FlattenFields:
            return EditOp{EditOp::Flatten{false, true}};
        case K::AddWatermark: {
            EditOp::SetWatermark op;
            op.pages = every_page(engine, document);
            op.text = step.text;
            op.scale = 0.5;
            op.font_size = 0;  // sized to the page
            op.colour = {0.6, 0.6, 0.6};
            op.opacity = 0.5;
            op.rotation = 45;
            return EditOp{std::move(op)};
        }
        case K::AddFooter:
        case K::AddHeader: {
            EditOp::SetHeaderFooter op;
            op.pages = every_page(engine, document);
            // The centre text of the footer or of the header; the page tokens stay for the
            // writer to fill.
            op.settings.texts[step.kind == K::AddFooter ? 4 : 1] = step.text;
            op.settings.font_size = 8;
            op.settings.colour = {0, 0, 0};
            return EditOp{std::move(op)};
        }
        default:
            return EditOp{EditOp::SetMetadata{"Title", step.text}};
    }
}

}  // namespace

// The kind must be a named enumerator, since its value is the index. The view points at static
// text and stays valid.
std::string_view action_step_label(ActionStep::Kind kind) {
    return kLabels[static_cast<std::size_t>(kind)];
}

Result<StepOutcome> run_action_step(Engine& engine, std::uint64_t document, const ActionStep& step,
                                    std::vector<std::string>& log,
                                    std::shared_ptr<render::PageEngine> page_engine) {
    const StepOutcome same{false, document};
    switch (step.kind) {
        case K::RecognizeText: {
            // page_engine can be moved both here and in the field detection because one call runs
            // a single case.
            auto results = recognize_text(engine, document, {}, OcrOptions{"en", 300, true},
                                          std::move(page_engine));
            // recognize_text reports its failure as plain text, which is wrapped into an Error
            // here; the other helpers already return one.
            if (!results)
                return std::unexpected(Error::message(std::move(results).error()));
            std::uint64_t words = 0;
            for (const OcrPageResult& page : *results)
                words += page.words.size();
            log.push_back(fmt::format("Recognize text: {} words", words));
            return same;
        }
        case K::ReduceFileSize:
            return reduce_file_size(engine, document, log);
        case K::DetectFormFields: {
            auto added = detect_form_fields(engine, document, {}, std::move(page_engine));
            if (!added)
                return std::unexpected(std::move(added).error());
            log.push_back(fmt::format("Detect form fields: {}", added->size()));
            return same;
        }
        case K::RunJavaScript: {
            auto run = js::run_field_action(engine, document, step.text, std::nullopt);
            if (!run)
                return std::unexpected(std::move(run).error());
            // A script that ran into an error still counts as a finished step, with its message in
            // the log. Only a failure of run_field_action itself ends the call with an error.
            log.push_back(run->script_error ? "Run a JavaScript: " + *run->script_error
                                            : std::string("Run a JavaScript"));
            return same;
        }
        default:
            break;
    }
    // The edit steps: a failure is noted and the action goes on.
    const std::string_view label = action_step_label(step.kind);
    if (auto applied = engine.apply_change(document, edit_for(engine, document, step)); !applied) {
        log.push_back(fmt::format("{}: {}", label, applied.error().to_string()));
    } else {
        log.emplace_back(label);
    }
    // The same identifier is returned whether or not the edit was applied, so the log is where a
    // failed edit shows.
    return same;
}

}  // namespace folionix::engine
