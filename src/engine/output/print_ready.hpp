#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/command_permissions.hpp"
#include "engine/error.hpp"
#include "engine/session/open_document.hpp"
#include "print/layout.hpp"
#include "render/page_engine.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

class Engine;
struct OpenDocument;

// What printing reads of a document, taken on the interface thread for the print job's thread.
struct PrintSource {
    DocumentSnapshot snapshot;
    render::RenderSettings settings;
    PrintPermission permission = PrintPermission::Full;
};
PrintSource print_source(const OpenDocument& document);

// The print-ready PDF of the source (see below). A document that forbids printing gives its
// security message; one that allows only low-resolution printing is drawn as pictures of at
// most `kLowResolutionPrintDpi`.
Result<cos::Bytes> print_ready_pdf(const PrintSource& source, const print::Layout& layout,
                                   std::shared_ptr<render::PageEngine> page_engine);

// The print-ready PDF of an open document: its current state imposed for the layout's mode,
// paper and pages. Pages asked for as pictures are drawn with `page_engine` first and the
// pictures imposed instead. The document is only read.
Result<cos::Bytes> print_ready_pdf(const Engine& engine, std::uint64_t document_id,
                                   const print::Layout& layout,
                                   std::shared_ptr<render::PageEngine> page_engine);

// For each listed page (0-based), whether most of its text runs upwards as it is shown, so that
// the print dialog can turn it for labels. A page past the end answers false.
Result<std::vector<bool>> sideways_text_pages(const Engine& engine, std::uint64_t document_id,
                                              std::span<const std::uint64_t> pages);

}  // namespace folionix::engine
