/*
 * Parses a document once and runs page jobs against that parse, turning exceptions from parsing,
 * rendering and text extraction into failed results. The bytes and password are kept beside the
 * parse because a crashed page job discards it and builds a new one from them. Page jobs work on
 * their own copy of the interpreter settings, while text extraction uses the stored settings as
 * they are. A null document_ is the only sign of a failed parse, and both page methods test it
 * first.
 */
#include "render/pdf_context.hpp"

#include <chrono>

#include <fmt/format.h>

#include "render/arriving_file.hpp"

namespace folionix::render {

std::shared_ptr<ParsedDocument> parse_document(PageEngine& engine, const cos::SharedBuffer& bytes,
                                               const std::shared_ptr<const std::string>& password) {
    try {
        return engine.parse(bytes, password ? *password : std::string());
    } catch (...) {
        // The cause of the failure is dropped here: callers learn only that there is no document.
        return nullptr;
    }
}

std::shared_ptr<ParsedDocument> PageEngine::parse_arriving(
    const std::shared_ptr<ArrivingFile>& file) {
    const cos::SharedBuffer bytes = file->wait();
    return bytes ? parse(bytes, std::string()) : nullptr;
}

std::shared_ptr<ParsedDocument> parse_arriving_document(PageEngine& engine,
                                                        const std::shared_ptr<ArrivingFile>& file) {
    try {
        return engine.parse_arriving(file);
    } catch (...) {
        return nullptr;
    }
}

PdfContext::PdfContext(std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes,
                       RenderSettings settings)
    : engine_(std::move(engine)),
      render_settings_(std::move(settings)),
      interpreter_settings_(
          interpreter_settings(render_settings_.layers, render_settings_.hide_comments)),
      bytes_(std::move(bytes)) {
    interpreter_settings_.memory_limit = render_settings_.page_memory_limit;
    interpreter_settings_.print_usage = render_settings_.print_usage;
    // Parsed in the body because document_ is declared before bytes_ and the settings, so an
    // initialiser for it would run before they are set.
    document_ = parse_document(*engine_, bytes_, render_settings_.password);
}

RenderResult PdfContext::render_page(const PageJob& job, const SharedCancel& cancel) {
    const auto start = std::chrono::steady_clock::now();
    if (!document_) {
        return RenderResult::finish(job, start, PageOutput::failure(unparsable_message), {});
    }
    // A new collector for each job keeps one page's warnings out of another page's result.
    auto collector = std::make_shared<WarningCollector>();
    InterpreterSettings settings = job_settings(interpreter_settings_, collector);
    if (job.tag & print_usage_tag_bit) settings.print_usage = true;
    if (cancel) settings.cancel = cancel;
    const std::optional<ReadingColors> colors =
        (job.tag & own_colours_tag_bit) ? std::nullopt : render_settings_.reading_colors;
    PageOutput output;
    try {
        output = engine_->run_page_job(*document_, settings, render_settings_.exact_scale, colors,
                                       job);
    } catch (...) {
        output = PageOutput::failure(
            fmt::format("{} crashed on page {}: {}", job.text ? "text extraction" : "renderer",
                        job.page + 1, panic_message(std::current_exception())),
            true);
    }
    std::vector<std::string> warnings = collector->take();
    // An error not marked as a crash leaves the current parse in use.
    if (output.error && output.crashed) {
        // The crash may have left the parse half-built: the next job starts from a fresh one.
        document_ = nullptr;
        // If this parse fails too, document_ stays null and later jobs return unparsable_message.
        document_ = parse_document(*engine_, bytes_, render_settings_.password);
    }
    return RenderResult::finish(job, start, std::move(output), std::move(warnings));
}

std::expected<PageText, std::string> PdfContext::extract_text(std::size_t page,
                                                              TextExclusions exclusions) {
    if (!document_) return std::unexpected(std::string(unparsable_message));
    try {
        return engine_->extract_text(*document_, page, interpreter_settings_,
                                     std::move(exclusions));
    } catch (...) {
        return std::unexpected(
            fmt::format("text extraction failed: {}", panic_message(std::current_exception())));
    }
}

}  // namespace folionix::render
