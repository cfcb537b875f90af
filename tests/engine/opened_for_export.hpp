// A document opened as the export commands see it: the session's pages and the renderer's text.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace folionix::engine {

// The renderer's text of a document's bytes, as the export commands read it.
inline PageRenderSource renderer_text(std::size_t page_count, cos::SharedBuffer bytes) {
    PageRenderSource text;
    text.page_count = page_count;
    text.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(),
                                                        std::move(bytes), render::RenderSettings{});
    return text;
}

struct OpenedForExport {
    Engine engine;
    const OpenDocument* open = nullptr;  // null where the file did not open
    PageRenderSource text;

    explicit OpenedForExport(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const cos::SharedBuffer bytes =
            cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
        const auto id = engine.open_bytes(path.filename().string(), std::nullopt, bytes);
        if (!id)
            return;
        open = engine.find(*id);
        text = renderer_text(open->pages.size(), bytes);
    }
};

}  // namespace folionix::engine
