/*
 * Draws an SVG into a square RGBA picture by opening it as a one-page MuPDF document and running
 * that page through a draw device. The pixmap has no storage of its own: it draws straight into
 * the picture's bytes, which are then converted in place to straight alpha. Bad arguments, an
 * empty page and any MuPDF error all give no picture.
 */
#include "render/mupdf/svg_picture.hpp"

#include <algorithm>
#include <mutex>

#include "render/mupdf/mupdf_context.hpp"

namespace folionix::render::mupdf {

namespace {

// Bounds the buffer: 1024 x 1024 pixels of 4 bytes are 4 MiB.
constexpr int largest_svg_side = 1024;

// MuPDF keeps premultiplied colour; the toolkit blends straight colour.
void unpremultiply(RgbaSquare& picture) {
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const unsigned alpha = picture.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding alpha / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. Zero alpha is handled apart to avoid dividing by zero.
            picture.rgba[i + c] =
                alpha == 0 ? 0
                           : static_cast<std::uint8_t>(
                                 std::min(255u, (picture.rgba[i + c] * 255u + alpha / 2) / alpha));
        }
    }
}

}  // namespace

std::optional<RgbaSquare> rasterise_svg(std::string_view svg, int side) {
    if (svg.empty() || side < 1 || side > largest_svg_side) {
        return std::nullopt;
    }
    fz_context* ctx = thread_context();
    RgbaSquare picture;
    picture.size = side;
    picture.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    std::uint8_t* out = picture.rgba.data();
    bool drawn = false;

    // The resource store is shared with the documents of other threads.
    std::lock_guard lock(documents_mutex());
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    // MuPDF's errors are longjmps, so locals changed inside fz_try need fz_var to be reliable in
    // the blocks after it.
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(drawn);
    fz_try(ctx) {
        stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(svg.data()), svg.size());
        doc = fz_open_document_with_stream(ctx, "image/svg+xml", stream);
        page = fz_load_page(ctx, doc, 0);
        const fz_rect bounds = fz_bound_page(ctx, page);
        const float width = bounds.x1 - bounds.x0, height = bounds.y1 - bounds.y0;
        if (width > 0 && height > 0) {
            // Moves the page's corner to the origin, then scales each axis on its own to fill the
            // square: a 24 x 12 drawing at side 48 is scaled by 2 and by 4.
            const fz_matrix ctm = fz_concat(fz_translate(-bounds.x0, -bounds.y0),
                                            fz_scale(side / width, side / height));
            pixmap = fz_new_pixmap_with_bbox_and_data(
                ctx, fz_device_rgb(ctx), fz_make_irect(0, 0, side, side), nullptr, 1, out);
            fz_clear_pixmap(ctx, pixmap);
            device = fz_new_draw_device(ctx, ctm, pixmap);
            fz_run_page(ctx, page, device, fz_identity, nullptr);
            fz_close_device(ctx, device);
            // Set only after the device has closed, because closing finishes the drawing and can
            // itself fail.
            drawn = true;
        }
    }
    fz_always(ctx) {
        // The drop calls accept null, so this also works when an early step failed.
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        drawn = false;
    }
    if (!drawn) {
        return std::nullopt;
    }
    unpremultiply(picture);
    return picture;
}

}  // namespace folionix::render::mupdf
