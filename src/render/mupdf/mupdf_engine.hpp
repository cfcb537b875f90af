#pragma once

#include <memory>

#include "render/page_engine.hpp"

namespace folionix::render::mupdf {

// The page interpreter and rasteriser on MuPDF.
class MupdfEngine : public PageEngine {
public:
    std::shared_ptr<ParsedDocument> parse(const cos::SharedBuffer& bytes,
                                          const std::string& password) override;
    // Reads the file itself until the session's bytes are in, then those bytes.
    std::shared_ptr<ParsedDocument> parse_arriving(
        const std::shared_ptr<ArrivingFile>& file) override;
    PageOutput run_page_job(ParsedDocument& document, const InterpreterSettings& settings,
                            bool exact_scale, const std::optional<ReadingColors>& reading_colors,
                            const PageJob& job) override;
    std::expected<PageText, std::string> extract_text(ParsedDocument& document, std::size_t page,
                                                      const InterpreterSettings& settings,
                                                      TextExclusions exclusions) override;
    // Interprets the page into a display list the document keeps: the page's first drawing then
    // rasterises that list instead of interpreting the page again.
    void prepare_page(ParsedDocument& document, const InterpreterSettings& settings,
                      const PageJob& job) override;
};

std::shared_ptr<PageEngine> mupdf_engine();

}  // namespace folionix::render::mupdf
