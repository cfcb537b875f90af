/*
 * A photographed page is replaced in three steps: camera_photo gathers what is needed from the
 * engine, enhance_camera_image draws, straightens, cleans and encodes from that alone, and
 * put_enhanced_page applies the result as a change. The overload taking an Engine runs them in
 * this order. Corner detection is separate and draws the page at a scale of its own. Corners pass
 * between these functions in the page's user space, with y up, and are converted to fractions of
 * the shown, possibly rotated page only next to the pixels.
 */
#include "engine/camera/enhance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "codec/encode.hpp"
#include "codec/grey_png.hpp"
#include "edit/objects/image_placements.hpp"
#include "engine/camera/edges.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {
namespace camera {
namespace {

// The least page side used as a divisor, so that a page without width or height does not divide by
// zero.
constexpr float kMinSide = 0.001f;
constexpr std::uint8_t kJpegQuality = 90;

// The document's own content, with its open password only: not the display's reading colours or
// hidden layers, since what is drawn here is read as the page itself.
render::RenderSettings content_settings(const OpenDocument& doc) {
    render::RenderSettings settings;
    // The settings own a string of their own, so they can be used after the document is gone.
    if (doc.renderer_password)
        settings.password = std::make_shared<const std::string>(doc.renderer_password->view());
    return settings;
}

render::PdfContext context_for(const OpenDocument& doc, cos::SharedBuffer bytes,
                               std::shared_ptr<render::PageEngine> page_engine) {
    return render::PdfContext(std::move(page_engine), std::move(bytes), content_settings(doc));
}

// A point of the shown page as fractions (across, down) from its top-left corner, in the page's
// user space; and back.
geom::Point shown_to_user(const PageInfo& page, double fx, double fy) {
    // u and v are fractions across and down the unrotated page. At 90 degrees the shown top-left
    // (0, 0) gives u = 0, v = 1, which is the corner (x0, y0). A rotation not listed counts as
    // none.
    double u = fx, v = fy;
    switch (page.rotation) {
    case 90: u = fy, v = 1 - fx; break;
    case 180: u = 1 - fx, v = 1 - fy; break;
    case 270: u = 1 - fy, v = fx; break;
    default: break;
    }
    return {page.x0 + u * (page.x1 - page.x0), page.y1 - v * (page.y1 - page.y0)};
}

geom::Point user_to_shown(const PageInfo& page, geom::Point p) {
    // Undoes the steps of shown_to_user in reverse: at 90 degrees (x0, y0) gives u = 0, v = 1 and
    // so (0, 0) again. A change to one switch needs the matching change in the other.
    const float u = static_cast<float>((p.x - page.x0) / std::max(page.x1 - page.x0, kMinSide));
    const float v = static_cast<float>((page.y1 - p.y) / std::max(page.y1 - page.y0, kMinSide));
    switch (page.rotation) {
    case 90: return {1 - v, u};
    case 180: return {1 - u, 1 - v};
    case 270: return {v, 1 - u};
    default: return {u, v};
    }
}

// The name is a string literal wherever this is filled, so the bare pointer needs no owner.
struct Encoded {
    std::vector<std::uint8_t> bytes;
    const char* name;
};

std::expected<Encoded, std::string> encode(const CameraPixels& pixels, std::uint8_t mode,
                                           std::uint32_t width, std::uint32_t height) {
    if (const auto* grey = std::get_if<GreyPixels>(&pixels)) {
        // Lossless PNG keeps the hard steps of a black and white page, which JPEG would surround
        // with ripples. The mode matters only for grey pixels; colour is JPEG whatever it says.
        if (static_cast<CleanMode>(mode) == CleanMode::BlackAndWhite) {
            auto png = codec::write_grey_png(width, height, grey->grey);
            if (!png) return std::unexpected(png.error());
            return Encoded{std::move(*png), "camera.png"};
        }
        auto jpeg = codec::encode_jpeg_samples(width, height, 1, grey->grey, kJpegQuality);
        if (!jpeg) return std::unexpected(jpeg.error());
        return Encoded{std::move(*jpeg), "camera.jpg"};
    }
    // Throws if the pixels are neither grey nor colour, so callers must turn away InvalidPixels
    // first, as clean_and_encode does.
    const auto& rgb = std::get<ColourPixels>(pixels).rgb;
    auto jpeg = codec::encode_jpeg_samples(width, height, 3, rgb, kJpegQuality);
    if (!jpeg) return std::unexpected(jpeg.error());
    return Encoded{std::move(*jpeg), "camera.jpg"};
}

}  // namespace

// Scale 1 is 72 dots per inch. The page is drawn at its picture's own density, held between 72 and
// 600 dots per inch, or at 300 when the density is unknown.
float enhance_render_scale(const PageInfo& page, std::optional<float> density) {
    const float f = std::clamp(density.value_or(300.0f / 72.0f), 1.0f, 600.0f / 72.0f);
    // Caps the drawing at 40 million pixels: a page of 2000 x 2000 points is limited to a scale of
    // about 3.16, below the default of 4.17.
    const auto limit = static_cast<float>(
        std::sqrt(4e7 / (std::max<double>(page.height, 1) * std::max<double>(page.width, 1))));
    // A page side that is not a number makes the limit NaN; the density alone then decides.
    const float scale = std::isnan(limit) ? f : std::min(f, limit);
    return std::max(scale, 0.01f);
}

// Aims at 1200 pixels on the longer side, three for each cell of the 400-cell detection grid, so
// more detail would be averaged away. The bounds hold for extremely large or small pages.
float corner_render_scale(const PageInfo& page) {
    return std::clamp(1200.0f / std::max({page.width, page.height, 1.0f}), 0.05f, 600.0f / 72.0f);
}

// Pixels per point of the most finely resolved picture on the page, or none if there is no usable
// one.
std::optional<float> picture_density(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.loaded()) return std::nullopt;
    auto placements = edit::image_placements(*doc.document, page);
    if (!placements) return std::nullopt;
    std::optional<float> best;
    for (const edit::ImagePlacement& p : *placements) {
        // Skips pictures of a single row or column, which would give a density that says nothing
        // about a photo.
        if (p.pixel_width < 2 || p.pixel_height < 2) continue;
        // The lengths of the matrix's two axes are the picture's drawn sides, also when it is
        // rotated. 2480 pixels over 595 points give about 4.17, or 300 dots per inch.
        const double across = std::max(std::hypot(p.placement.a, p.placement.b), 1e-6);
        const double down = std::max(std::hypot(p.placement.c, p.placement.d), 1e-6);
        const auto density = static_cast<float>(std::max(p.pixel_width / across, p.pixel_height / down));
        if (std::isfinite(density) && (!best || density > *best)) best = density;
    }
    return best;
}

namespace {

// The sheet cut out of the page drawn at enhance_render_scale, straight.
Result<StraightPage> straight_sheet(render::PdfContext& context, const PageInfo& info,
                                    std::uint64_t page, std::optional<float> density,
                                    const Corners& corners) {
    render::RenderResult drawn =
        context.render_page(render::page_image_job(page, enhance_render_scale(info, density)));
    if (drawn.error)
        return std::unexpected(Error::message(
            fmt::format("page {} could not be rendered: {}", page + 1, *drawn.error)));
    // Pixels per point as really drawn, taken from the result because whole pixel sizes can differ
    // slightly from the scale asked for.
    const double v = drawn.width / std::max<double>(info.width, kMinSide);
    Corners pixels{};
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point shown = user_to_shown(info, corners[i]);
        pixels[i] = {shown.x * info.width * v, shown.y * info.height * v};
    }
    // Views each pixel as four bytes without copying, so the drawn result must live until
    // straightening is done.
    const std::span<const std::uint8_t> rgba(
        reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
    auto straight = straighten_page(rgba, drawn.width, drawn.height, pixels);
    if (!straight) return std::unexpected(Error::message(straight.error()));
    // The density is kept with the picture because it sets the size of the new page: v = 4.17
    // becomes about 300 dots per inch.
    return StraightPage{std::move(*straight), std::clamp(v * 72, 1.0, 1200.0)};
}

// The change that puts the picture, as a one-page PDF at `dpi`, in place of the page.
Result<EditOp> page_replacement(std::uint64_t page, const PagePicture& picture, double dpi,
                                const Clock& clock) {
    // The new page keeps the size the sheet had on the drawn page.
    const std::vector<ImageInput> images = {{picture.name, share_bytes(picture.bytes)}};
    auto source = pdf_from_images(images, dpi, clock);
    if (!source) return std::unexpected(source.error());
    const auto view = (*source)->bytes();
    // The view borrows from the new PDF, which ends with this function, so its bytes are copied
    // into a shared buffer. Page 0 of that PDF takes the place of the page.
    EditOp::ReplacePages replace{{page}, "camera.pdf", {0},
                                 share_bytes(std::vector<std::uint8_t>(view.begin(), view.end()))};
    return EditOp{EditOp::Batch{kEnhanceName, {EditOp{std::move(replace)}}}};
}

}  // namespace

// Needs only the straightened picture, so the one kept in an EnhancedSheet can be cleaned again
// with another mode or strength without drawing the page anew.
Result<PagePicture> clean_and_encode(const RgbPicture& straight, std::uint8_t mode,
                                     std::uint8_t strength) {
    const CameraPixels cleaned =
        apply_color_mode(straight.pixels, straight.width, straight.height, mode, strength);
    if (std::holds_alternative<InvalidPixels>(cleaned))
        return std::unexpected(Error::message("the straightened page could not be cleaned up"));
    auto encoded = encode(cleaned, mode, straight.width, straight.height);
    if (!encoded)
        return std::unexpected(Error::message(
            fmt::format("the straightened page could not be encoded: {}", encoded.error())));
    return PagePicture{std::move(encoded->bytes), encoded->name};
}

Result<CameraPhoto> camera_photo(const Engine& engine, std::uint64_t document, std::uint64_t page,
                                 const Corners& corners) {
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    if (!doc->loaded())
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    // Tested before the page list is indexed below. Pages count from 0 inside and from 1 in
    // messages.
    if (page >= doc->page_count())
        return std::unexpected(Error::message(fmt::format("there is no page {}", page + 1)));
    auto bytes = doc->current_bytes();
    if (!bytes) return std::unexpected(bytes.error());
    return CameraPhoto{std::move(*bytes), content_settings(*doc), doc->pages[page], page,
                       picture_density(*doc, page), corners};
}

Result<EnhancedSheet> enhance_camera_image(const CameraPhoto& photo, std::uint8_t mode,
                                           std::uint8_t strength,
                                           std::shared_ptr<render::PageEngine> page_engine,
                                           const std::function<bool()>& wanted) {
    // Without a callback the work is never stopped. It is asked only before drawing and before
    // cleaning, so a step under way runs to its end.
    const auto stopped = [&] { return wanted && !wanted(); };
    if (stopped()) return std::unexpected(Error::message(kEnhanceStopped));
    // The lambda ends the context's life once the sheet is cut out, so it is not held during
    // cleaning and encoding.
    Result<StraightPage> straight = [&] {
        render::PdfContext context(std::move(page_engine), photo.bytes, photo.settings);
        return straight_sheet(context, photo.info, photo.page, photo.density, photo.corners);
    }();
    if (!straight) return std::unexpected(straight.error());
    if (stopped()) return std::unexpected(Error::message(kEnhanceStopped));
    auto picture = clean_and_encode(straight->picture, mode, strength);
    if (!picture) return std::unexpected(picture.error());
    // The straight picture is moved only here, after cleaning has read it.
    return EnhancedSheet{std::move(*picture),
                         std::make_shared<const StraightPage>(std::move(*straight))};
}

Result<void> put_enhanced_page(Engine& engine, std::uint64_t document, std::uint64_t page,
                               const EnhancedSheet& sheet) {
    // Without the straight page there is no density to size the new page by.
    if (!sheet.straight) return std::unexpected(Error::message("the frame has no area"));
    auto change = page_replacement(page, sheet.picture, sheet.straight->dpi, engine.clock);
    if (!change) return std::unexpected(change.error());
    return engine.apply_change(document, *change);
}

// An error in either of the first two steps returns before the document is touched.
Result<void> enhance_camera_image(Engine& engine, std::uint64_t document, std::uint64_t page,
                                  const Corners& corners, std::uint8_t mode, std::uint8_t strength,
                                  std::shared_ptr<render::PageEngine> page_engine) {
    auto photo = camera_photo(engine, document, page, corners);
    if (!photo) return std::unexpected(photo.error());
    auto sheet = enhance_camera_image(*photo, mode, strength, std::move(page_engine));
    if (!sheet) return std::unexpected(sheet.error());
    return put_enhanced_page(engine, document, page, *sheet);
}

}  // namespace camera

// Any failure, from an unknown document to a page that cannot be drawn, gives none and no message,
// since corners are only a proposal.
std::optional<camera::Corners> detect_camera_page_corners(
    const Engine& engine, std::uint64_t document, std::uint64_t page,
    std::shared_ptr<render::PageEngine> page_engine) {
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr || page >= doc->page_count()) return std::nullopt;
    const PageInfo& info = doc->pages[page];
    auto bytes = doc->current_bytes();
    if (!bytes) return std::nullopt;
    render::PdfContext context = camera::context_for(*doc, *bytes, std::move(page_engine));
    const render::RenderResult drawn =
        context.render_page(render::page_image_job(page, camera::corner_render_scale(info)));
    // A width of 0 would make g zero and the divisions below meaningless.
    if (drawn.error || drawn.width == 0) return std::nullopt;
    const std::span<const std::uint8_t> rgba(
        reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
    auto found = camera_edges::detect_page_corners(rgba, drawn.width, drawn.height);
    if (!found) return std::nullopt;
    // Pixels per point; dividing by it and by the page side gives a fraction. On a page 600 points
    // wide drawn 1200 pixels wide, pixel 300 gives 300 / 2 / 600 = 0.25.
    const double g = drawn.width / std::max<double>(info.width, camera::kMinSide);
    const double w = std::max<double>(info.width, camera::kMinSide);
    const double h = std::max<double>(info.height, camera::kMinSide);
    camera::Corners corners{};
    // The order found on the shown page is kept, so on a rotated page corner 0 is the top left as
    // seen, not in user space.
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = camera::shown_to_user(info, (*found)[i].x / g / w, (*found)[i].y / g / h);
    return corners;
}

}  // namespace folionix::engine
