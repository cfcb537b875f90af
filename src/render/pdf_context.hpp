#pragma once

#include <expected>
#include <memory>
#include <string>

#include "render/page_engine.hpp"
#include "render/render_result.hpp"
#include "render/render_settings.hpp"

namespace folionix::render {

// One document parsed once, with what its page jobs need. Used by one thread at a time.
class PdfContext {
public:
    PdfContext(std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes, RenderSettings settings);

    // A set `cancel` ends the job's interpretation at once, the result then an error.
    RenderResult render_page(const PageJob& job, const SharedCancel& cancel = {});
    std::expected<PageText, std::string> extract_text(std::size_t page, TextExclusions exclusions);

    bool parsed() const { return document_ != nullptr; }
    const RenderSettings& render_settings() const { return render_settings_; }

private:
    std::shared_ptr<PageEngine> engine_;
    std::shared_ptr<ParsedDocument> document_;  // none: parsing failed
    RenderSettings render_settings_;
    InterpreterSettings interpreter_settings_;
    cos::SharedBuffer bytes_;
};

}  // namespace folionix::render
