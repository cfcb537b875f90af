#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <string>

#include "render/mupdf/layer_states.hpp"
#include "render/mupdf/mupdf_context.hpp"
#include "render/page_engine.hpp"
#include "render/page_space.hpp"

namespace folionix::render::mupdf {

// A document parsed by MuPDF. MuPDF's documents are not thread-safe, and the resource store
// reaches across them: every use of `doc` holds `mutex` (the one documents_mutex() of all
// documents); display lists made under it are drawn outside it.
class MupdfDocument : public ParsedDocument {
public:
    MupdfDocument(pdf_document* doc, SharedBytes bytes, std::size_t pages)
        : doc_(doc), bytes_(std::move(bytes)), pages_(pages) {}
    ~MupdfDocument() override;

    std::size_t page_count() const override { return pages_; }
    pdf_document* doc() const { return doc_; }
    std::mutex& mutex() const { return documents_mutex(); }
    // The optional-content states of `doc`; use with the mutex held.
    LayerStates& layer_states() const { return layer_states_; }

private:
    pdf_document* doc_;
    SharedBytes bytes_;  // MuPDF reads from them for the document's whole life
    std::size_t pages_;
    mutable LayerStates layer_states_;
};

enum class LoadErrorKind { Password, NoStructure, Unsupported };

struct LoadError {
    LoadErrorKind kind;
    std::string message;  // for Unsupported: the name of the encryption
};

std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_document(const SharedBytes& bytes,
                                                                       const std::string& password);

// Where a page sits in page space: its displayed size and the transform from MuPDF's page
// coordinates onto it. Call with the document's mutex held.
struct PagePlacement {
    PageSize size;
    fz_matrix to_page_space;  // from the page's user space
    fz_matrix from_shown;     // from MuPDF's page coordinates (rotated, y down)
};
PagePlacement place_page(fz_context* ctx, pdf_page* page);

}  // namespace folionix::render::mupdf
