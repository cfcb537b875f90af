#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "render/page_job.hpp"
#include "render/page_text.hpp"
#include "render/render_settings.hpp"
#include "render/text_device.hpp"

namespace folionix::render {

class ArrivingFile;

// A document parsed by the page interpreter.
class ParsedDocument {
public:
    virtual ~ParsedDocument() = default;
    virtual std::size_t page_count() const = 0;
};

// The PDF page interpreter and rasteriser behind the rendering service. Every operation
// contains its own failures: nothing throws out of it.
class PageEngine {
public:
    virtual ~PageEngine() = default;

    // The document parsed from the bytes with the password, or nothing when it cannot be.
    virtual std::shared_ptr<ParsedDocument> parse(const cos::SharedBuffer& bytes,
                                                  const std::string& password) = 0;
    // The document parsed without a password from a file the session is still reading (see
    // ArrivingFile): the parse of the session's bytes once they are handed over, or nothing
    // when it cannot be parsed or the bytes never come. An engine that reads only bytes in
    // memory waits for them and parses them.
    virtual std::shared_ptr<ParsedDocument> parse_arriving(
        const std::shared_ptr<ArrivingFile>& file);
    // Runs one job under a crash guard.
    virtual PageOutput run_page_job(ParsedDocument& document, const InterpreterSettings& settings,
                                    bool exact_scale,
                                    const std::optional<ReadingColors>& reading_colors,
                                    const PageJob& job) = 0;
    // The text of one page with exclusions (a crash may escape as an exception).
    virtual std::expected<PageText, std::string> extract_text(ParsedDocument& document,
                                                              std::size_t page,
                                                              const InterpreterSettings& settings,
                                                              TextExclusions exclusions) = 0;
    // Does ahead what running `job` will need besides the drawing itself, so that the job (or
    // any job drawing the same page, whole or in tiles, at any scale) costs less when it comes.
    // Failures stay inside; the job meets them again.
    virtual void prepare_page(ParsedDocument& /*document*/, const InterpreterSettings& /*settings*/,
                              const PageJob& /*job*/) {}
};

inline constexpr const char* unparsable_message = "the document could not be parsed";

// Parses under a crash guard: a crash is a failure like any other.
std::shared_ptr<ParsedDocument> parse_document(PageEngine& engine, const cos::SharedBuffer& bytes,
                                               const std::shared_ptr<const std::string>& password);
std::shared_ptr<ParsedDocument> parse_arriving_document(PageEngine& engine,
                                                        const std::shared_ptr<ArrivingFile>& file);

}  // namespace folionix::render
