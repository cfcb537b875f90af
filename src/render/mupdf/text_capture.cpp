// FOLIONIX_ALONE: its device callbacks share their names with the recolouring device's.
#include "render/mupdf/text_capture.hpp"

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "base/utf8.hpp"
#include "render/mupdf/job_abort.hpp"
#include "render/mupdf/mupdf_error.hpp"
#include "render/page_text_build.hpp"
#include "render/unicode.hpp"

namespace folionix::render::mupdf {

namespace {

// The state the processor and device callbacks of the extraction on this thread reach.
struct Capture {
    TextDevice* device = nullptr;
    void (*op_q)(fz_context*, pdf_processor*) = nullptr;
    void (*op_Q)(fz_context*, pdf_processor*) = nullptr;
    void (*op_BMC)(fz_context*, pdf_processor*, const char*) = nullptr;
    void (*op_BDC)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*) = nullptr;
    void (*op_EMC)(fz_context*, pdf_processor*) = nullptr;
    bool failed = false;  // C++ code inside a callback failed; MuPDF was told to stop
};

thread_local Capture* current = nullptr;

struct CaptureDevice {
    fz_device super;
};

Matrix to_matrix(fz_matrix m) {
    return Matrix{m.a, m.b, m.c, m.d, m.e, m.f};
}

bool capture_text(fz_context* ctx, const fz_text* text, fz_matrix ctm, DrawMode mode) noexcept {
    try {
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
            fz_font* font = span->font;
            const bool type3 = fz_font_t3_procs(ctx, font) != nullptr;
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                if (item.gid < 0) continue;  // extra characters of the previous glyph
                DrawnGlyph glyph;
                glyph.kind = type3 ? GlyphFontKind::Type3 : GlyphFontKind::Outline;
                glyph.gid = item.gid;
                glyph.code = static_cast<std::uint32_t>(item.gid);
                glyph.vertical = span->wmode != 0;
                std::string unicode;
                if (item.ucs >= 0 && item.ucs != 0xFFFD) base::append_utf8(unicode, static_cast<char32_t>(item.ucs));
                for (int k = i + 1; k < span->len && span->items[k].gid < 0; ++k) {
                    if (span->items[k].ucs >= 0) base::append_utf8(unicode, static_cast<char32_t>(span->items[k].ucs));
                }
                if (!unicode.empty()) glyph.unicode = std::move(unicode);
                const double em = fz_advance_glyph(ctx, font, item.gid, span->wmode);
                if (type3) {
                    glyph.advance = type3_advance(glyph.code, em, 1.0);
                } else if (em > 0) {
                    glyph.advance = outline_advance(em * 1000, 0);
                } else {
                    // The outline is measured only for a glyph its font gives no advance: it
                    // costs a glyph load, a sixteenth of reading a page's text when done for all.
                    const fz_rect b = fz_bound_glyph(ctx, font, item.gid, fz_identity);
                    glyph.advance = outline_advance(std::nullopt, (b.x1 - b.x0) * 1000);
                }
                fz_matrix trm = span->trm;
                trm.e = item.x;
                trm.f = item.y;
                current->device->draw_glyph(glyph, to_matrix(ctm), to_matrix(trm), mode);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Our own code inside a callback failed: MuPDF is told to stop, and the run ends as a crash.
[[noreturn]] void capture_failed(fz_context* ctx) {
    current->failed = true;
    fz_throw(ctx, FZ_ERROR_GENERIC, "text capture failed");
}

void on_text(fz_context* ctx, const fz_text* text, fz_matrix ctm, DrawMode mode) {
    if (current == nullptr || current->failed) return;
    if (!capture_text(ctx, text, ctm, mode)) capture_failed(ctx);
}

void fill_text(fz_context* ctx, fz_device*, const fz_text* text, fz_matrix ctm, fz_colorspace*,
               const float*, float, fz_color_params) {
    on_text(ctx, text, ctm, DrawMode::Fill);
}
void stroke_text(fz_context* ctx, fz_device*, const fz_text* text, const fz_stroke_state*,
                 fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
    on_text(ctx, text, ctm, DrawMode::Stroke);
}
// Text used as a clip (rendering modes 4 to 7) is drawn text too; a copy that was also filled
// is an overprint that the reading order drops.
void clip_text(fz_context* ctx, fz_device*, const fz_text* text, fz_matrix ctm, fz_rect) {
    on_text(ctx, text, ctm, DrawMode::Fill);
}
void clip_stroke_text(fz_context* ctx, fz_device*, const fz_text* text, const fz_stroke_state*,
                      fz_matrix ctm, fz_rect) {
    on_text(ctx, text, ctm, DrawMode::Stroke);
}
void ignore_text(fz_context* ctx, fz_device*, const fz_text* text, fz_matrix ctm) {
    on_text(ctx, text, ctm, DrawMode::Invisible);
}

bool marked_noexcept(const char* tag, bool has_mcid, std::uint32_t mcid, const char* actual,
                     std::size_t actual_len) noexcept {
    try {
        current->device->begin_marked_content(tag ? tag : "", has_mcid, mcid);
        if (actual) current->device->begin_actual_text(std::string_view(actual, actual_len));
        return true;
    } catch (...) {
        return false;
    }
}

bool end_noexcept() noexcept {
    try {
        current->device->end_marked_content();
        return true;
    } catch (...) {
        return false;
    }
}

// Text waits in the run processor until the text object ends; an empty save/restore pair makes
// it reach the device before the marked-content boundary is reported.
void flush_text(fz_context* ctx, pdf_processor* proc) {
    current->op_q(ctx, proc);
    current->op_Q(ctx, proc);
}

void op_BMC(fz_context* ctx, pdf_processor* proc, const char* tag) {
    flush_text(ctx, proc);
    if (!marked_noexcept(tag, false, 0, nullptr, 0)) capture_failed(ctx);
    current->op_BMC(ctx, proc, tag);
}

void op_BDC(fz_context* ctx, pdf_processor* proc, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
    flush_text(ctx, proc);
    pdf_obj* mcid = pdf_dict_get(ctx, cooked, PDF_NAME(MCID));
    pdf_obj* actual = pdf_dict_get(ctx, cooked, PDF_NAME(ActualText));
    const bool has_mcid = pdf_is_int(ctx, mcid);
    const int mcid_value = pdf_to_int(ctx, mcid);
    const char* actual_buf = pdf_is_string(ctx, actual) ? pdf_to_str_buf(ctx, actual) : nullptr;
    const std::size_t actual_len = actual_buf ? pdf_to_str_len(ctx, actual) : 0;
    if (!marked_noexcept(tag, has_mcid && mcid_value >= 0, static_cast<std::uint32_t>(mcid_value),
                         actual_buf, actual_len)) {
        capture_failed(ctx);
    }
    current->op_BDC(ctx, proc, tag, raw, cooked);
}

void op_EMC(fz_context* ctx, pdf_processor* proc) {
    flush_text(ctx, proc);
    if (!end_noexcept()) capture_failed(ctx);
    current->op_EMC(ctx, proc);
}

pdf_processor* new_processor(fz_context* ctx, fz_device* dev, fz_matrix ctm) {
    pdf_processor* proc = pdf_new_run_processor(ctx, dev, ctm, "View", nullptr, nullptr, nullptr);
    current->op_q = proc->op_q;
    current->op_Q = proc->op_Q;
    current->op_BMC = proc->op_BMC;
    current->op_BDC = proc->op_BDC;
    current->op_EMC = proc->op_EMC;
    proc->op_BMC = op_BMC;
    proc->op_BDC = op_BDC;
    proc->op_EMC = op_EMC;
    return proc;
}

// Annotation flags that keep an annotation off the screen: Hidden and NoView.
constexpr int hidden_flags = 2 | 32;

// The normal appearance: /AP /N, or the state of /N that /AS names; none otherwise.
pdf_obj* normal_appearance(fz_context* ctx, pdf_obj* annot) {
    pdf_obj* normal = pdf_dict_getp(ctx, annot, "AP/N");
    if (pdf_is_stream(ctx, normal)) return normal;
    if (!pdf_is_dict(ctx, normal)) return nullptr;
    pdf_obj* state = pdf_dict_get(ctx, annot, PDF_NAME(AS));
    if (!pdf_is_name(ctx, state)) return nullptr;
    pdf_obj* chosen = pdf_dict_get(ctx, normal, state);
    return pdf_is_stream(ctx, chosen) ? chosen : nullptr;
}

// The appearance's own matrix followed by the fit of its transformed box into the
// annotation's rectangle.
fz_matrix appearance_transform(fz_context* ctx, pdf_obj* annot, pdf_obj* appearance) {
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    const fz_matrix matrix = pdf_xobject_matrix(ctx, appearance);
    const fz_rect box = fz_transform_rect(pdf_xobject_bbox(ctx, appearance), matrix);
    const float bw = box.x1 - box.x0;
    const float bh = box.y1 - box.y0;
    const float sx = bw != 0 ? (rect.x1 - rect.x0) / bw : 1;
    const float sy = bh != 0 ? (rect.y1 - rect.y0) / bh : 1;
    const fz_matrix fit = fz_concat(fz_concat(fz_translate(-box.x0, -box.y0), fz_scale(sx, sy)),
                                    fz_translate(rect.x0, rect.y0));
    return fz_concat(matrix, fit);
}

// Reads one entry of the page's /Annots into the device: shown annotations only, only links
// and form fields while comments are hidden, through their normal appearance. An appearance
// that cannot be read is skipped; a failure of the capture itself, cancellation and running
// out of memory end the page. Plain C state only: MuPDF unwinds this frame with longjmp.
void capture_annotation(fz_context* ctx, pdf_document* doc, fz_device* dev, pdf_obj* annot,
                        fz_matrix page_ctm, bool hide_comments, fz_cookie* cookie) {
    pdf_processor* proc = nullptr;
    fz_var(proc);
    fz_try(ctx) {
        pdf_obj* appearance = nullptr;
        if (pdf_is_dict(ctx, annot) &&
            (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & hidden_flags) == 0) {
            pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
            if (!hide_comments || pdf_name_eq(ctx, subtype, PDF_NAME(Widget)) ||
                pdf_name_eq(ctx, subtype, PDF_NAME(Link))) {
                appearance = normal_appearance(ctx, annot);
            }
        }
        if (appearance != nullptr) {
            const fz_matrix ctm = fz_concat(appearance_transform(ctx, annot, appearance), page_ctm);
            proc = new_processor(ctx, dev, ctm);
            pdf_process_contents(ctx, proc, doc, pdf_xobject_resources(ctx, appearance),
                                 appearance, cookie);
            pdf_close_processor(ctx, proc);
        }
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
    }
    fz_catch(ctx) {
        const int code = fz_caught(ctx);
        if (current->failed || code == FZ_ERROR_MEMORY || code == FZ_ERROR_ABORT) fz_rethrow(ctx);
    }
}

// Runs the page and its annotation appearances into the capture device. Plain C state only:
// MuPDF unwinds this frame with longjmp.
bool run_capture(const MupdfDocument::Lease& lease, std::size_t index,
                 const InterpreterSettings& settings, fz_cookie* cookie, PageSize* size,
                 char* error, std::size_t error_size) {
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    const bool hide_comments = settings.hide_comments;
    const bool annotations = settings.annotations != 0;
    pdf_page* page = nullptr;
    fz_device* dev = nullptr;
    pdf_processor* proc = nullptr;
    bool ok = true;
    fz_var(page);
    fz_var(dev);
    fz_var(proc);
    fz_var(ok);
    fz_try(ctx) {
        lease.layer_states().apply(ctx, doc, settings.layers.get());
        page = pdf_load_page(ctx, doc, static_cast<int>(index));
        const PagePlacement place = place_page(ctx, page);
        *size = place.size;
        CaptureDevice* cd = fz_new_derived_device(ctx, CaptureDevice);
        dev = &cd->super;
        dev->fill_text = fill_text;
        dev->stroke_text = stroke_text;
        dev->clip_text = clip_text;
        dev->clip_stroke_text = clip_stroke_text;
        dev->ignore_text = ignore_text;
        proc = new_processor(ctx, dev, place.to_page_space);
        pdf_process_contents(ctx, proc, doc, pdf_page_resources(ctx, page),
                             pdf_page_contents(ctx, page), cookie);
        pdf_close_processor(ctx, proc);
        pdf_drop_processor(ctx, proc);
        proc = nullptr;
        if (annotations) {
            // In the order of /Annots, links included (MuPDF keeps links out of its own
            // annotation list and draws no link appearances).
            pdf_obj* annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
            const int count = pdf_array_len(ctx, annots);
            for (int i = 0; i < count; ++i) {
                capture_annotation(ctx, doc, dev, pdf_array_get(ctx, annots, i),
                                   place.to_page_space, hide_comments, cookie);
            }
        }
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page ? &page->super : nullptr);
    }
    fz_catch(ctx) {
        ok = false;
        std::strncpy(error, fz_caught_message(ctx), error_size - 1);
    }
    return ok;
}

}  // namespace

std::expected<PageText, std::string> extract_page_text(const MupdfDocument& document,
                                                       std::size_t page,
                                                       const InterpreterSettings& settings,
                                                       TextExclusions exclusions) {
    if (page >= document.page_count()) {
        return std::unexpected(std::string(unreadable_page_message));
    }
    TextDevice device(std::move(exclusions));
    Capture capture;
    capture.device = &device;
    PageSize size;
    char error[256] = {0};
    // The job's cancel flag reaches MuPDF through the cookie, which it polls between operators.
    fz_cookie cookie;
    std::memset(&cookie, 0, sizeof cookie);
    const CancelFlag::Watch watch = CancelFlag::watch(settings.cancel.get(), &cookie.abort);
    const JobAbort abort(&cookie.abort);
    bool ok;
    {
        const std::optional<MupdfDocument::Lease> leased = document.lease_unless(&cookie.abort);
        if (!leased) return std::unexpected(std::string(cancelled_message));
        const MupdfDocument::Lease& lease = *leased;
        Capture* outer = current;
        current = &capture;
        ok = run_capture(lease, page, settings, &cookie, &size, error, sizeof error);
        current = outer;
    }
    // A cancelled run stops early: what it captured is not the page's text.
    if (std::atomic_ref<int>(cookie.abort).load(std::memory_order_relaxed) != 0) {
        return std::unexpected(std::string(cancelled_message));
    }
    if (!ok && capture.failed) throw std::runtime_error(error);
    if (!ok) throw MupdfError(error);
    device.end_replacement_span();
    return build_page_text(std::move(device), size.width, size.height);
}

}  // namespace folionix::render::mupdf
