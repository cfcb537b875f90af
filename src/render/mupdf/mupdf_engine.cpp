#include "render/mupdf/mupdf_engine.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "render/mupdf/job_abort.hpp"
#include "render/mupdf/job_memory.hpp"
#include "render/mupdf/mupdf_document.hpp"
#include "render/mupdf/mupdf_error.hpp"
#include "render/mupdf/recolor_device.hpp"
#include "render/mupdf/text_capture.hpp"
#include "render/mupdf/translucency_watch.hpp"
#include "render/opaque_pixels.hpp"

namespace folionix::render::mupdf {

namespace {

struct ListOutcome {
    fz_display_list* list = nullptr;
    PageSize size;
    fz_matrix fit = fz_identity;  // from MuPDF's page coordinates onto page space
    bool aborted = false;
    bool failed = false;
    char message[256] = {0};
};

// Interprets the page into a display list with the leased reading. Plain C state only: MuPDF
// unwinds this frame with longjmp.
void build_display_list(const MupdfDocument::Lease& lease, std::size_t index,
                        const InterpreterSettings& settings, bool annotations, fz_cookie* cookie,
                        ListOutcome* out) {
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    const bool hide_comments = settings.hide_comments;
    const char* usage = settings.print_usage ? "Print" : "View";
    pdf_page* page = nullptr;
    fz_device* dev = nullptr;
    fz_var(page);
    fz_var(dev);
    fz_try(ctx) {
        lease.layer_states().apply(ctx, doc, settings.layers.get());
        page = pdf_load_page(ctx, doc, static_cast<int>(index));
        const PagePlacement place = place_page(ctx, page);
        out->size = place.size;
        out->fit = place.from_shown;
        out->list = fz_new_display_list(ctx, fz_make_rect(0, 0, place.size.width, place.size.height));
        dev = fz_new_list_device(ctx, out->list);
        pdf_run_page_contents_with_usage(ctx, page, dev, fz_identity, usage, cookie);
        if (annotations) {
            // Identity: the list is in MuPDF's page coordinates; the fit to page space is
            // applied when drawing, together with the scale.
            if (!hide_comments)
                pdf_run_page_annots_with_usage(ctx, page, dev, fz_identity, usage, cookie);
            pdf_run_page_widgets_with_usage(ctx, page, dev, fz_identity, usage, cookie);
        }
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page ? &page->super : nullptr);
    }
    fz_catch(ctx) {
        out->failed = true;
        out->aborted = fz_caught(ctx) == FZ_ERROR_ABORT;
        std::strncpy(out->message, fz_caught_message(ctx), sizeof out->message - 1);
    }
}

// What a raster job draws: a display list made earlier, or the page itself, interpreted straight
// onto the drawing device.
struct DrawSource {
    fz_display_list* list = nullptr;
    pdf_page* page = nullptr;
    bool annotations = false;
    bool hide_comments = false;
    const char* usage = "View";  // the optional-content usage the page is drawn for
};

void run_source(fz_context* ctx, const DrawSource& source, fz_device* dev, fz_matrix ctm,
                fz_cookie* cookie) {
    if (source.list != nullptr) {
        fz_run_display_list(ctx, source.list, dev, ctm, fz_infinite_rect, cookie);
        return;
    }
    pdf_run_page_contents_with_usage(ctx, source.page, dev, ctm, source.usage, cookie);
    if (source.annotations) {
        if (!source.hide_comments)
            pdf_run_page_annots_with_usage(ctx, source.page, dev, ctm, source.usage, cookie);
        pdf_run_page_widgets_with_usage(ctx, source.page, dev, ctm, source.usage, cookie);
    }
}

// Draws into the page image itself, already filled with the opaque background, so that
// transparency groups and blend modes composite against it as they would on paper; with reading
// colours, a recolouring device stands in front of the drawing device. MuPDF sees the image as
// RGB with alpha (bytes R, G, B, A), so no widening pass or copy follows. Colours blend exactly
// as on an image without alpha; only translucent paint can round alpha below 255, and a page
// that used any has its alpha set back to opaque.
bool draw_source(fz_context* ctx, const DrawSource& source, fz_matrix ctm, const RasterPlan& plan,
                 const ReadingColors* colors, std::uint32_t* rgba, fz_cookie* cookie,
                 bool* aborted, char* message, std::size_t message_size) {
    fz_pixmap* pix = nullptr;
    fz_device* draw = nullptr;
    fz_device* recolor = nullptr;
    fz_device* watch = nullptr;
    bool ok = true;
    bool translucent = false;
    fz_var(pix);
    fz_var(draw);
    fz_var(recolor);
    fz_var(watch);
    fz_var(ok);
    fz_try(ctx) {
        const fz_irect box{static_cast<int>(plan.origin_x), static_cast<int>(plan.origin_y),
                           static_cast<int>(plan.origin_x + plan.width),
                           static_cast<int>(plan.origin_y + plan.height)};
        pix = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_rgb(ctx), box, nullptr, 1,
                                               reinterpret_cast<unsigned char*>(rgba));
        draw = fz_new_draw_device(ctx, fz_identity, pix);
        if (colors != nullptr) recolor = new_recolor_device(ctx, draw, *colors);
        watch = new_translucency_watch(ctx, recolor ? recolor : draw, &translucent);
        run_source(ctx, source, watch, ctm, cookie);
        fz_close_device(ctx, watch);
        if (recolor) fz_close_device(ctx, recolor);
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, watch);
        fz_drop_device(ctx, recolor);
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
        ok = false;
        *aborted = fz_caught(ctx) == FZ_ERROR_ABORT;
        std::strncpy(message, fz_caught_message(ctx), message_size - 1);
    }
    if (ok && translucent) make_opaque(rgba, std::size_t{plan.width} * plan.height);
    return ok;
}

struct LoadedPage {
    pdf_page* page = nullptr;
    PagePlacement place{};
    bool failed = false;
    bool aborted = false;
    char message[256] = {0};
};

// Loads the page with the leased reading's layer states for drawing it directly. Plain C state
// only: MuPDF unwinds this frame with longjmp.
void load_page_for_drawing(const MupdfDocument::Lease& lease, std::size_t index,
                           const InterpreterSettings& settings, LoadedPage* out) {
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    fz_try(ctx) {
        lease.layer_states().apply(ctx, doc, settings.layers.get());
        out->page = pdf_load_page(ctx, doc, static_cast<int>(index));
        out->place = place_page(ctx, out->page);
    }
    fz_catch(ctx) {
        out->failed = true;
        out->aborted = fz_caught(ctx) == FZ_ERROR_ABORT;
        std::strncpy(out->message, fz_caught_message(ctx), sizeof out->message - 1);
    }
}

// Whether the job's cancel flag reached the cookie; it may be written from another thread.
bool abort_raised(fz_cookie& cookie) {
    return std::atomic_ref<int>(cookie.abort).load(std::memory_order_relaxed) != 0;
}

// MuPDF refused the page (a damaged page tree, a picture too wide to draw): an ordinary failure
// with its words. Nothing crashed, so the other workers keep the shared reading.
PageOutput mupdf_failure(const char* message) {
    return PageOutput::failure(message);
}

// What the page view shows for a page of the page list that the interpreter cannot find.
constexpr const char* unreadable_page_message = "the page could not be read";

PageOutput over_memory_output(const PageJob& job, std::uint64_t limit) {
    return PageOutput::failure(
        fmt::format("{} {} needs more than {} MiB of memory and was given up; the page may be "
                    "damaged or extremely complex",
                    job.text ? "text extraction for page" : "page", job.page + 1,
                    std::max<std::uint64_t>(1, limit >> 20)));
}

PageOutput cancelled_output() {
    return PageOutput::failure(cancelled_message);
}

// The page image's background as one RGBA word (bytes R, G, B, 255): white, or the reading
// colours' background.
std::uint32_t background_of(const std::optional<ReadingColors>& colors) {
    const std::array<std::uint8_t, 4> bytes =
        colors ? std::array<std::uint8_t, 4>{colors->background[0], colors->background[1],
                                             colors->background[2], 255}
               : std::array<std::uint8_t, 4>{255, 255, 255, 255};
    return std::bit_cast<std::uint32_t>(bytes);
}

// Draws a page list into a new page image; the job's warning when the list met unreadable
// content.
PageOutput draw_page_list(fz_context* ctx, const MupdfDocument::PageList& page,
                          const InterpreterSettings& settings, bool exact_scale,
                          const std::optional<ReadingColors>& colors, const PageJob& job,
                          fz_cookie& cookie) {
    std::string error;
    const std::optional<RasterPlan> plan =
        plan_raster(job, page.size.width, page.size.height, exact_scale, error);
    if (!plan) return PageOutput::failure(std::move(error));
    std::vector<std::uint32_t> pixels =
        filled_pixels(std::size_t{plan->width} * plan->height, background_of(colors));
    const fz_matrix ctm = fz_concat(page.fit, fz_scale(plan->scale, plan->scale));
    bool aborted = false;
    char message[256] = {0};
    const bool drawn = draw_source(ctx, DrawSource{page.list}, ctm, *plan,
                                   colors ? &*colors : nullptr, pixels.data(), &cookie, &aborted,
                                   message, sizeof message);
    if (aborted || abort_raised(cookie)) return cancelled_output();
    if (page.unreadable_content || cookie.errors > 0) {
        settings.warning(WarningKind::ContentUnreadable);
    }
    if (!drawn) return mupdf_failure(message);
    PageOutput out;
    out.width = plan->width;
    out.height = plan->height;
    out.pixels = std::move(pixels);
    return out;
}

// What a kept display list of the job's page was made with.
MupdfDocument::ListKey list_key(const InterpreterSettings& settings, const PageJob& job) {
    MupdfDocument::ListKey key{job.page, job.annotations != 0, settings.hide_comments, {},
                               settings.print_usage};
    if (settings.layers) key.layers = *settings.layers;
    return key;
}

// A tile is one of several parts of a page drawn at one scale: the page is interpreted once into
// a display list that the document keeps for the page's other tiles. The list is drawn without
// the reading, so that the next job may interpret meanwhile.
PageOutput raster_tile_job(MupdfDocument& document, const InterpreterSettings& settings,
                           bool exact_scale, const std::optional<ReadingColors>& colors,
                           const PageJob& job, fz_cookie& cookie) {
    const MupdfDocument::ListKey key = list_key(settings, job);
    std::optional<MupdfDocument::Lease> leased =
        document.lease_unless(&cookie.abort, settings.backlog);
    if (!leased) return cancelled_output();
    MupdfDocument::Lease& lease = *leased;
    fz_context* ctx = lease.ctx();
    ListOutcome built;
    build_display_list(lease, job.page, settings, job.annotations != 0, &cookie, &built);
    lease.release();
    if (built.failed || abort_raised(cookie)) {
        fz_drop_display_list(ctx, built.list);
        return built.aborted || abort_raised(cookie) ? cancelled_output()
                                                     : mupdf_failure(built.message);
    }
    const MupdfDocument::PageList made{built.list, built.size, built.fit, cookie.errors > 0};
    document.keep_list(key, lease, made);
    PageOutput out = draw_page_list(ctx, made, settings, exact_scale, colors, job, cookie);
    fz_drop_display_list(ctx, built.list);
    return out;
}

// A page loaded with a leased reading, dropped before the reading is given back: the page
// belongs to the reading's document.
class HeldPage {
public:
    HeldPage(fz_context* ctx, pdf_page* page) : ctx_(ctx), page_(page) {}
    HeldPage(const HeldPage&) = delete;
    HeldPage& operator=(const HeldPage&) = delete;
    ~HeldPage() { fz_drop_page(ctx_, page_ ? &page_->super : nullptr); }

private:
    fz_context* ctx_;
    pdf_page* page_;
};

// A whole page is drawn once at one scale: interpreted straight onto the drawing device, without
// recording a display list first, while the job holds the reading.
PageOutput raster_page_job(MupdfDocument& document, const InterpreterSettings& settings,
                           bool exact_scale, const std::optional<ReadingColors>& colors,
                           const PageJob& job, fz_cookie& cookie) {
    std::optional<RasterPlan> plan;
    std::vector<std::uint32_t> pixels;
    bool aborted = false;
    bool drawn = false;
    char message[256] = {0};
    {
        const MupdfDocument::ListKey key = list_key(settings, job);
        std::optional<MupdfDocument::Lease> leased =
            document.lease_unless(&cookie.abort, settings.backlog, !document.preparing(key));
        if (!leased) return cancelled_output();
        MupdfDocument::Lease& lease = *leased;
        // The page may have been prepared ahead while this job waited for the reading.
        if (const auto kept = document.find_list(key)) {
            lease.release();
            return draw_page_list(kept->ctx(), kept->list(), settings, exact_scale, colors, job,
                                  cookie);
        }
        LoadedPage loaded;
        load_page_for_drawing(lease, job.page, settings, &loaded);
        const HeldPage held(lease.ctx(), loaded.page);
        if (loaded.failed || abort_raised(cookie)) {
            return loaded.aborted || abort_raised(cookie) ? cancelled_output()
                                                          : mupdf_failure(loaded.message);
        }
        std::string error;
        plan = plan_raster(job, loaded.place.size.width, loaded.place.size.height, exact_scale,
                           error);
        if (!plan) return PageOutput::failure(std::move(error));
        pixels = filled_pixels(std::size_t{plan->width} * plan->height, background_of(colors));
        // MuPDF puts the page's own transform in front when it runs the page, as for a list.
        const fz_matrix ctm =
            fz_concat(loaded.place.from_shown, fz_scale(plan->scale, plan->scale));
        const DrawSource source{nullptr, loaded.page, job.annotations != 0,
                                settings.hide_comments,
                                settings.print_usage ? "Print" : "View"};
        drawn = draw_source(lease.ctx(), source, ctm, *plan, colors ? &*colors : nullptr,
                            pixels.data(), &cookie, &aborted, message, sizeof message);
    }
    if (aborted || abort_raised(cookie)) return cancelled_output();
    if (cookie.errors > 0) settings.warning(WarningKind::ContentUnreadable);
    if (!drawn) return mupdf_failure(message);
    PageOutput out;
    out.width = plan->width;
    out.height = plan->height;
    out.pixels = std::move(pixels);
    return out;
}

PageOutput raster_job(MupdfDocument& document, const InterpreterSettings& settings,
                      bool exact_scale, const std::optional<ReadingColors>& colors,
                      const PageJob& job) {
    if (job.page >= document.page_count()) {
        return PageOutput::failure(unreadable_page_message);
    }
    // One cookie for interpreting and drawing: MuPDF polls its abort word between operators
    // and display-list entries, and the job's cancel flag sets it from any thread.
    fz_cookie cookie;
    std::memset(&cookie, 0, sizeof cookie);
    const CancelFlag::Watch watch = CancelFlag::watch(settings.cancel.get(), &cookie.abort);
    const JobAbort abort(&cookie.abort);
    // A page already interpreted (prepared ahead, or drawn in tiles) is drawn from its list.
    if (const auto kept = document.find_list(list_key(settings, job))) {
        return draw_page_list(kept->ctx(), kept->list(), settings, exact_scale, colors, job,
                              cookie);
    }
    return job.area ? raster_tile_job(document, settings, exact_scale, colors, job, cookie)
                    : raster_page_job(document, settings, exact_scale, colors, job, cookie);
}

PageOutput text_job(MupdfDocument& document, const InterpreterSettings& settings,
                    const PageJob& job) {
    std::expected<PageText, std::string> text =
        extract_page_text(document, job.page, settings, TextExclusions{});
    if (settings.cancelled()) return cancelled_output();
    if (!text) return PageOutput::failure(unreadable_page_message);
    PageOutput out;
    out.text = std::make_shared<const PageText>(std::move(*text));
    return out;
}

}  // namespace

std::shared_ptr<ParsedDocument> MupdfEngine::parse(const cos::SharedBuffer& bytes,
                                                   const std::string& password) {
    auto opened = open_document(bytes, password);
    if (!opened) return nullptr;
    return std::move(*opened);
}

std::shared_ptr<ParsedDocument> MupdfEngine::parse_arriving(
    const std::shared_ptr<ArrivingFile>& file) {
    auto opened = open_arriving_document(file);
    if (!opened) return nullptr;
    return std::move(*opened);
}

PageOutput MupdfEngine::run_page_job(ParsedDocument& document, const InterpreterSettings& settings,
                                     bool exact_scale,
                                     const std::optional<ReadingColors>& reading_colors,
                                     const PageJob& job) {
    auto& doc = static_cast<MupdfDocument&>(document);
    try {
        const JobMemory memory(settings.memory_limit);
        PageOutput out;
        try {
            out = job.text ? text_job(doc, settings, job)
                           : raster_job(doc, settings, exact_scale, reading_colors, job);
        } catch (const MupdfError& e) {
            out = mupdf_failure(e.what());
        }
        if (memory.exceeded() && out.error) return over_memory_output(job, settings.memory_limit);
        return out;
    } catch (...) {
        return PageOutput::failure(
            fmt::format("{} crashed on page {}: {}", job.text ? "text extraction" : "renderer",
                        job.page + 1, panic_message(std::current_exception())),
            true);
    }
}

void MupdfEngine::prepare_page(ParsedDocument& document, const InterpreterSettings& settings,
                               const PageJob& job) {
    auto& doc = static_cast<MupdfDocument&>(document);
    try {
        if (job.text || job.page >= doc.page_count()) return;
        const JobMemory memory(settings.memory_limit);
        const MupdfDocument::ListKey key = list_key(settings, job);
        if (doc.find_list(key)) return;
        fz_cookie cookie;
        std::memset(&cookie, 0, sizeof cookie);
        // Stopped as a page job is: between operators, and inside a long decode.
        const CancelFlag::Watch watch = CancelFlag::watch(settings.cancel.get(), &cookie.abort);
        const JobAbort abort(&cookie.abort);
        if (settings.cancelled()) return;
        // Marked before the lease: a job that comes meanwhile waits for this reading.
        doc.begin_preparing(key);
        const struct Preparing {
            const MupdfDocument& doc;
            ~Preparing() { doc.end_preparing(); }
        } preparing{doc};
        // Only ahead of the job: one that holds a reading already may be drawing this very page
        // (a parse is handed to the renderer before its first page is prepared), and waiting for
        // it, or opening another reading, would interpret the page a second time.
        std::optional<MupdfDocument::Lease> free = doc.lease_if_free();
        if (!free) return;
        MupdfDocument::Lease lease = std::move(*free);
        ListOutcome built;
        build_display_list(lease, job.page, settings, job.annotations != 0, &cookie, &built);
        // Kept before the reading is given back: a job waiting for it then finds the list.
        if (!built.failed && !abort_raised(cookie)) {
            doc.keep_list(key, lease,
                          MupdfDocument::PageList{built.list, built.size, built.fit,
                                                  cookie.errors > 0});
        }
        lease.release();
        fz_drop_display_list(lease.ctx(), built.list);
    } catch (...) {
        // Nothing was prepared; the job interprets the page itself.
    }
}

std::expected<PageText, std::string> MupdfEngine::extract_text(ParsedDocument& document,
                                                               std::size_t page,
                                                               const InterpreterSettings& settings,
                                                               TextExclusions exclusions) {
    return extract_page_text(static_cast<MupdfDocument&>(document), page, settings,
                             std::move(exclusions));
}

std::shared_ptr<PageEngine> mupdf_engine() {
    static const std::shared_ptr<PageEngine> engine = std::make_shared<MupdfEngine>();
    return engine;
}

}  // namespace folionix::render::mupdf
