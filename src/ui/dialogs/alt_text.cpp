/*
 * Carries the alternate text dialog from opening to saving. A document's tagged figures are read
 * into plain records, open_state builds the editable state around them, and alt_text_edit compares
 * that state with the records to make a single edit. Texts and decorative flags run parallel to
 * the figures, so one index addresses all three. The preview is a separate path: figure_cut works
 * out which part of the page image to render, and a FigurePreviewJob is polled for the pixels.
 */
#include "ui/dialogs/alt_text.hpp"

#include "a11y/figures.hpp"
#include "base/white_space.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::alt {

std::vector<Figure> figures(const cos::Document& document) {
    std::vector<Figure> found;
    for (const folionix::a11y::alt::Figure& figure : folionix::a11y::alt::figures(document)) {
        // The initialiser is positional and so depends on the field order of Figure. Of the
        // element's id only the object number is kept, and alt_text_edit names the element by it.
        found.push_back(Figure{figure.page, figure.alt_text, figure.id.number, figure.bbox});
    }
    return found;
}

namespace {

constexpr double kMinBoxSide = 0.001;
constexpr double kPreviewWidth = 380;
constexpr double kPreviewHeight = 220;

// The figure as fractions of the page as shown: x from the left edge, y from the top.
geom::Rect shown_fractions(const engine::PageInfo& page, const geom::Rect& bounds) {
    // The floor keeps the divisions below from dividing by zero on an empty or inverted page box.
    const double w = std::max(static_cast<double>(page.x1) - page.x0, kMinBoxSide);
    const double h = std::max(static_cast<double>(page.y1) - page.y0, kMinBoxSide);
    const double u0 = (std::min(bounds.x0, bounds.x1) - page.x0) / w;
    const double u1 = (std::max(bounds.x0, bounds.x1) - page.x0) / w;
    // User space grows upwards and the screen downwards, so the box's upper edge gives the smaller
    // fraction. On a 600 x 800 page at the origin, a box with x 60..300 and y 600..720 becomes
    // 0.1, 0.1, 0.5, 0.25.
    const double t0 = (page.y1 - std::max(bounds.y0, bounds.y1)) / h;
    const double t1 = (page.y1 - std::min(bounds.y0, bounds.y1)) / h;
    geom::Rect f{u0, t0, u1, t1};
    switch (page.rotation) {  // the page turns clockwise on screen
        // A clockwise quarter turn sends the point (u, t) to (1 - t, u). Subtracting from 1 swaps
        // the order of the ends, hence t1 before t0: the box above becomes 0.75, 0.1, 0.9, 0.5.
        case 90: f = {1 - t1, u0, 1 - t0, u1}; break;
        case 180: f = {1 - u1, 1 - t1, 1 - u0, 1 - t0}; break;
        case 270: f = {t0, 1 - u1, t1, 1 - u0}; break;
        default: break;
    }
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {unit(f.x0), unit(f.y0), unit(f.x1), unit(f.y1)};
}

}  // namespace

std::optional<FigureCut> figure_cut(const engine::PageInfo& page, const geom::Rect& bounds,
                                    float pixels_per_point) {
    // A NaN would pass through the clamps, and converting it to an unsigned pixel position below
    // is undefined.
    for (const double v : {bounds.x0, bounds.y0, bounds.x1, bounds.y1})
        if (!std::isfinite(v)) return std::nullopt;
    const geom::Rect f = shown_fractions(page, bounds);
    // With 1.0 as the first argument, std::max also turns a NaN scale into 1.
    const double ppp = std::max(1.0, static_cast<double>(pixels_per_point));
    const double fig_w = std::max(1.0, (f.x1 - f.x0) * page.width);
    const double fig_h = std::max(1.0, (f.y1 - f.y0) * page.height);
    // The tighter side decides. A 240 x 120 point figure at one pixel per point gets min(380 /
    // 240, 220 / 120), about 1.583. The upper bound matters for tiny figures: one of 1 x 1 point
    // would otherwise ask for 220.
    const double zoom = std::clamp(
        std::min(kPreviewWidth * ppp / fig_w, kPreviewHeight * ppp / fig_h), 0.05, 32.0);
    // Rounding forgives the noise of the fractions, so that an edge on a whole pixel does not
    // gain a row of the page around the figure.
    constexpr double noise = 1e-6;
    const double x0 = std::floor(f.x0 * page.width * zoom + noise);
    const double y0 = std::floor(f.y0 * page.height * zoom + noise);
    const double x1 = std::ceil(f.x1 * page.width * zoom - noise);
    const double y1 = std::ceil(f.y1 * page.height * zoom - noise);
    FigureCut cut;
    cut.zoom = static_cast<float>(zoom);
    // The fractions are already held to 0..1, so the origin cannot be negative. A figure lying
    // wholly off the page collapses to zero size and still gets one pixel each way.
    cut.area = render::Tile{static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                            static_cast<std::uint32_t>(std::max(1.0, x1 - x0)),
                            static_cast<std::uint32_t>(std::max(1.0, y1 - y0))};
    return cut;
}

FigurePreviewJob& FigurePreviewJob::operator=(FigurePreviewJob&& other) noexcept {
    if (this == &other) return *this;
    // The render being replaced is cancelled before its flag is overwritten, since afterwards
    // nothing here could reach it. The flag is then moved, not copied, because the destructor of
    // `other` raises whichever flag it still holds.
    if (cancel_) cancel_->store(true);
    index_ = other.index_;
    result_ = std::move(other.result_);
    cancel_ = std::move(other.cancel_);
    return *this;
}

std::optional<FigurePreviewJob::Pixels> FigurePreviewJob::take() {
    auto got = result_.try_recv();
    if (got) return std::move(*got);
    // The outer optional is filled and the inner one empty, which tells a caller to stop polling,
    // unlike the nullopt below.
    if (got.error() == jobs::RecvError::Disconnected) return Pixels{};
    return std::nullopt;
}

AltTextState open_state(std::uint64_t document, std::vector<Figure> found) {
    AltTextState state;
    state.document = document;
    // Texts and flags are taken from `found` before it is moved away. A figure without alternate
    // text starts with an empty string.
    for (const Figure& figure : found) state.texts.push_back(figure.alt.value_or(""));
    state.decorative.assign(found.size(), false);
    state.figures = std::move(found);
    return state;
}

std::optional<engine::EditOp> alt_text_edit(const AltTextState& state) {
    engine::EditOp::Batch batch;
    batch.name = "Set alternate text";
    for (std::size_t i = 0; i < state.figures.size(); ++i) {
        const Figure& figure = state.figures[i];
        // The decorative flag wins over typed text, so a figure never gets both operations.
        if (i < state.decorative.size() && state.decorative[i]) {
            batch.operations.push_back(
                engine::EditOp{engine::EditOp::MarkFigureDecorative{figure.element}});
            continue;
        }
        const std::string& typed = i < state.texts.size() ? state.texts[i] : std::string();
        // Trimming serves the comparison only: " Logo " against "Logo" writes nothing, while "Logo
        // 2 " is written with its space. A missing text equals an empty one, but clearing an
        // existing text counts as a change.
        if (base::trim_white_space(typed) == base::trim_white_space(figure.alt.value_or("")))
            continue;
        batch.operations.push_back(
            engine::EditOp{engine::EditOp::SetAltText{typed, figure.element}});
    }
    if (batch.operations.empty()) return std::nullopt;
    return engine::EditOp{std::move(batch)};
}

}  // namespace folionix::ui::alt
