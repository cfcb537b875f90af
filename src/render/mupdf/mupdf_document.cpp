#include "render/mupdf/mupdf_document.hpp"

#include <cstring>

namespace folionix::render::mupdf {

namespace {

// The encryption name inside MuPDF's "unknown encryption handler: 'X'" message.
std::string encryption_name(const std::string& message) {
    const std::size_t colon = message.find(": ");
    if (colon == std::string::npos) return message;
    std::string name = message.substr(colon + 2);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

// A box entry that is missing or not an array has no area.
Box box_entry(fz_context* ctx, pdf_obj* array) {
    if (!pdf_is_array(ctx, array)) return Box{};
    const fz_rect r = pdf_to_rect(ctx, array);
    return Box{r.x0, r.y0, r.x1, r.y1};
}

}  // namespace

MupdfDocument::~MupdfDocument() {
    std::lock_guard lock(documents_mutex());
    pdf_drop_document(thread_context(), doc_);
}

std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_document(
    const SharedBytes& bytes, const std::string& password) {
    fz_context* ctx = thread_context();
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    int pages = 0;
    int outcome = 0;  // 0 ok, 1 password, 2 thrown
    char message[256] = {0};
    static const unsigned char empty = 0;
    const unsigned char* data = bytes && !bytes->empty() ? bytes->data() : &empty;
    const size_t size = bytes ? bytes->size() : 0;
    fz_var(stream);
    fz_var(doc);
    fz_var(outcome);
    std::lock_guard lock(documents_mutex());
    fz_try(ctx) {
        stream = fz_open_memory(ctx, data, size);
        doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, doc) && !pdf_authenticate_password(ctx, doc, password.c_str())) {
            outcome = 1;
        } else {
            pages = pdf_count_pages(ctx, doc);
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        outcome = 2;
        std::strncpy(message, fz_caught_message(ctx), sizeof message - 1);
    }
    if (outcome != 0) {
        pdf_drop_document(ctx, doc);
        if (outcome == 1) return std::unexpected(LoadError{LoadErrorKind::Password, {}});
        const std::string text(message);
        if (text.find("encryption") != std::string::npos || text.find("crypt") != std::string::npos) {
            return std::unexpected(LoadError{LoadErrorKind::Unsupported, encryption_name(text)});
        }
        return std::unexpected(LoadError{LoadErrorKind::NoStructure, text});
    }
    return std::make_shared<MupdfDocument>(doc, bytes, static_cast<std::size_t>(pages < 0 ? 0 : pages));
}

PagePlacement place_page(fz_context* ctx, pdf_page* page) {
    pdf_obj* obj = page->obj;
    PageBoxes boxes;
    boxes.media = box_entry(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(MediaBox)));
    pdf_obj* crop = pdf_dict_get_inheritable(ctx, obj, PDF_NAME(CropBox));
    boxes.crop = pdf_is_array(ctx, crop) ? box_entry(ctx, crop) : boxes.media;
    const float unit = pdf_dict_get_real(ctx, obj, PDF_NAME(UserUnit));
    boxes.user_unit = unit > 0 ? unit : 1;
    boxes.rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(Rotate)));
    const PageSize size = page_space_size(boxes);

    fz_rect mediabox;
    fz_matrix ctm;
    pdf_page_transform(ctx, page, &mediabox, &ctm);
    const fz_rect shown = fz_transform_rect(mediabox, ctm);
    const float w = shown.x1 - shown.x0;
    const float h = shown.y1 - shown.y0;
    const float sx = w > 0 ? size.width / w : 1;
    const float sy = h > 0 ? size.height / h : 1;
    const fz_matrix fit = fz_concat(fz_translate(-shown.x0, -shown.y0), fz_scale(sx, sy));
    return PagePlacement{size, fz_concat(ctm, fit), fit};
}

}  // namespace folionix::render::mupdf
