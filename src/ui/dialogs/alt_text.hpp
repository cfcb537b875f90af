#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "geom/rect.hpp"
#include "jobs/channel.hpp"
#include "render/cancel_flag.hpp"
#include "render/page_job.hpp"
#include "render/render_result.hpp"
#include "ui/canvas/render_cache.hpp"

// The Set Alternate Text dialog's record: the tagged figures of a document as they were when the
// dialog opened, the texts and decorative flags being edited, and the one edit a save makes.
namespace folionix::ui::alt {

struct Figure {
    std::optional<std::uint64_t> page;  // 0-based
    std::optional<std::string> alt;     // current alternate text, UTF-8
    std::uint32_t element = 0;          // object number of the Figure structure element
    std::optional<geom::Rect> bounds;   // painted area in the page's user space
};

// The Figure elements of the structure tree (through the role map), in tree order; empty for an
// untagged document.
std::vector<Figure> figures(const cos::Document& document);

// The preview of the figure at `index` being rendered on a worker: its pixels arrive through
// `result` (none when rendering failed). Dropping the job cancels the render, so a figure the
// user stepped away from, a closed dialog or document costs no more than the page interpreter's
// next check, and its pixels are thrown away unseen.
class FigurePreviewJob {
  public:
    using Pixels = std::optional<render::RenderResult>;
    FigurePreviewJob(std::uint64_t index, jobs::Receiver<Pixels> result,
                     render::SharedCancel cancel)
        : index_(index), result_(std::move(result)), cancel_(std::move(cancel)) {}
    FigurePreviewJob(FigurePreviewJob&&) noexcept = default;
    FigurePreviewJob& operator=(FigurePreviewJob&& other) noexcept;
    FigurePreviewJob(const FigurePreviewJob&) = delete;
    FigurePreviewJob& operator=(const FigurePreviewJob&) = delete;
    ~FigurePreviewJob() {
        if (cancel_) cancel_->store(true);
    }

    std::uint64_t index() const { return index_; }
    // The pixels once they came, or an empty answer (none) when the worker ended without any;
    // nullopt while it runs.
    std::optional<Pixels> take();

  private:
    std::uint64_t index_;
    jobs::Receiver<Pixels> result_;
    render::SharedCancel cancel_;
};

struct AltTextState {
    std::optional<std::uint64_t> document;
    std::vector<Figure> figures;
    std::vector<std::string> texts;
    std::vector<bool> decorative;
    std::uint64_t index = 0;
    std::uint64_t preview_index = 0;  // the figure the preview was cut for
    canvas::TextureRef preview;       // none when the figure has no picture
    bool preview_tried = false;       // the preview index's picture was made or found missing
    std::optional<FigurePreviewJob> preview_job;  // the preview index's picture under way
};

AltTextState open_state(std::uint64_t document, std::vector<Figure> found);

// Where a figure's preview is cut from its page: the render zoom that fits the figure into
// 380 x 220 points at this many pixels per point, and the figure's rectangle in the page image
// of that zoom (the page as shown, turned with its rotation).
struct FigureCut {
    float zoom = 1;
    render::Tile area;
};
std::optional<FigureCut> figure_cut(const engine::PageInfo& page, const geom::Rect& bounds,
                                    float pixels_per_point);

// One Batch named "Set alternate text" with, in figure order, MarkFigureDecorative for each
// decorative figure and SetAltText for each text that differs from the current one once
// surrounding white space is ignored; none when nothing changed.
std::optional<engine::EditOp> alt_text_edit(const AltTextState& state);

}  // namespace folionix::ui::alt
