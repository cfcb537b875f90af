#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/document/page_info.hpp"
#include "engine/error.hpp"
#include "ocr/engine.hpp"
#include "render/page_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

class Engine;

// What a recognition run is asked for. The language is carried, not consulted: the engine
// reads English.
struct OcrOptions {
    std::string language = "en";
    float dpi = 300;  // clamped to 72..600 when used
    bool skip_pages_with_text = true;
};

// Everything recognition needs of an open document, taken on the thread that owns it so the
// pages can be recognised on another one.
struct OcrPlan {
    std::uint64_t document = 0;
    // The serial of the state the pages were read from (OpenDocument::state): a save, a change
    // of how the document is shown or an undo back to that state leave the pages as they were.
    std::uint64_t revision = 0;
    std::vector<PageInfo> pages;
    // Per page: the pixels per point of its sharpest picture; only chosen pages have one.
    std::vector<std::optional<float>> image_resolution;
    std::vector<std::uint64_t> selected;  // the pages to recognise, in order
    OcrOptions options;
    std::shared_ptr<const std::string> password;
    cos::SharedBuffer bytes;
};

// The outcome for one page: words, or a note saying why there are none. `failed` tells a page
// that could not be rendered or recognised from one skipped for its text.
struct OcrPageResult {
    std::vector<RecognisedWord> words;
    std::optional<std::string> note;
    std::uint64_t page = 0;
    std::uint64_t covered = 0;  // words left out because the page's own text covers them
    bool failed = false;
};

inline constexpr const char* kPageHasText = "the page already contains text";

// The plan for the chosen pages (every page when empty; indices past the end dropped), or none
// when no open document has that id.
std::optional<OcrPlan> page_images_for_ocr(const Engine& engine, std::uint64_t document,
                                           std::span<const std::uint64_t> pages,
                                           OcrOptions options);

// Pixels per point to render a page at: the chosen resolution, or near its pictures' own
// resolution within 1 and dpi / 72 (scaled down toward 842 points on larger pages).
float ocr_render_scale(const PageInfo& page, std::optional<float> image_resolution, float dpi);

// Renders, recognises and places the words of one page of the plan; none when the index is
// past the plan's pages.
std::optional<OcrPageResult> recognize_page(const ::folionix::ocr::OcrEngine& recogniser,
                                            render::PdfContext& context, const OcrPlan& plan,
                                            std::uint64_t page);

// A rendering context over the plan's bytes, with its password.
render::PdfContext ocr_context(const OcrPlan& plan, std::shared_ptr<render::PageEngine> engine);

// Commits the words of all results as one change "Recognize text", one layer per page with
// words; nothing when no page has one. With `revision`, only while the document is still in
// that state. Returns the number of words.
Result<std::uint64_t> add_recognized_text(Engine& engine, std::uint64_t document,
                                          std::span<const OcrPageResult> results,
                                          std::optional<std::uint64_t> revision = std::nullopt);

// The whole run on the calling thread: plan, shared engine, every page, one commit. The error
// is the text shown to the user.
std::expected<std::vector<OcrPageResult>, std::string> recognize_text(
    Engine& engine, std::uint64_t document, std::span<const std::uint64_t> pages,
    OcrOptions options, std::shared_ptr<render::PageEngine> page_engine);

}  // namespace folionix::engine
