#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/session/open_document.hpp"
#include "render/page_job.hpp"
#include "render/renderer.hpp"
#include "settings/app_state.hpp"
#include "ui/canvas/canvas_response.hpp"
#include "forms/field.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/field_editor.hpp"
#include "ui/canvas/middle_pan.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/render_intake.hpp"
#include "ui/canvas/render_schedule.hpp"

// What the window keeps for the page view of each open document: the view state of its tab and
// the renderer of the document's current state, with the translation between the view's render
// requests and the renderer's jobs.
namespace folionix::ui::canvas {

// The renderer job of a view request. Tiles are counted in columns and rows of the canvas's
// tile size, which follows from the page's size at the request's scale.
render::PageJob job_for(const RenderRequest& request, std::span<const engine::PageInfo> pages,
                        std::uint32_t max_texture_side);

class RendererAdapter final : public TabRenderer {
public:
    // `least_wait` holds each result back until that long after its request was first handed
    // over, so that every page takes at least that long to arrive (zero hands results on as
    // they come).
    explicit RendererAdapter(std::unique_ptr<render::Renderer> renderer,
                             std::chrono::milliseconds least_wait = {});

    // The page list and texture limit the next requests are read against.
    void set_pages(std::span<const engine::PageInfo> pages, std::uint32_t max_texture_side);
    void sync_requests(std::vector<RenderRequest> wanted) override;
    std::optional<RenderResult> next_result() override;
    bool is_inline() const override;

private:
    struct SentRequest {
        RenderRequest request;
        std::chrono::steady_clock::time_point asked;
    };
    struct HeldResult {
        render::RenderResult result;
        std::chrono::steady_clock::time_point due;
    };

    // The result with its request, taken out of the requests still to answer.
    RenderResult answer(render::RenderResult result);
    // A held result whose time has come and whose request is still wanted.
    std::optional<RenderResult> take_due_result(std::chrono::steady_clock::time_point now);

    std::unique_ptr<render::Renderer> renderer_;
    std::span<const engine::PageInfo> pages_;
    std::uint32_t max_texture_side_ = 4096;
    std::chrono::milliseconds least_wait_{0};
    // Requests handed over and not yet answered, to give each result back its request.
    std::unordered_map<render::PageJob, SentRequest, render::PageJobHash> sent_;
    // Results arrived before their least wait ended, oldest first.
    std::vector<HeldResult> held_;
};

// The view fields that options and commands set on the stored tab record, as last exchanged
// with the view: a difference means someone outside the view changed them.
struct StoredView {
    std::uint64_t current_page = 0;
    float zoom = 1;
    bool two_page = false;
    bool continuous = true;
    bool cover_page = false;
    std::uint16_t rotation = 0;
    bool organize = false;
    std::set<std::uint64_t> selection;
    // As a fresh record has them, so the view keeps the settings' default until one is set.
    bool highlight_fields = true;
    bool fields_notice_hidden = false;
    float grid_zoom = 1;
};

// What a push button on the page asks of the command layer, carried out once the pages are
// drawn: picking the button's icon, or running its script.
struct ButtonRequest {
    bool pick_icon = false;
    std::string button;  // the field's full name
    std::string script;
};

// A push button the user clicked, waiting for the frame's button step.
struct PushedButton {
    std::string button;  // the field's full name
    folionix::forms::ButtonAction action;
};

struct TabView {
    DocumentTab tab;
    std::unique_ptr<RendererAdapter> renderer;
    std::uint64_t rendered_revision = 0;  // the document state the renderer draws
    // The newest state whose changes the edit path already marked in the caches page by page
    // (one page, or the pages of changed fields): the renderer of that state keeps the images
    // of every other page. 0: none.
    std::uint64_t refreshed_revision = 0;
    // The pages so marked since the state the renderer draws: marked again when the new
    // renderer comes, as the old one may have drawn them from the old state meanwhile.
    std::set<std::uint64_t> refreshed_pages;
    // The bytes it draws, and whether they are that state's last word: a large document's
    // comments without an appearance are found on a thread while its own bytes are shown.
    std::weak_ptr<const cos::ByteBuffer> rendered_bytes;
    bool rendered_final = false;
    // The interpreter's parse begun while the document opened, for the first renderer.
    std::shared_ptr<render::EarlyParse> early_parse;
    StoredView stored;
    ScreenPoint scroll;  // the scroll area's offset after the last frame
    ScreenPoint drag;    // the pointer's drag of the pages in the last frame
    MiddlePan middle_pan;
    std::optional<double> repaint_after;  // the view wants another frame this much later
    bool pointer_dragging = false;  // the canvas was being dragged in the last frame
    // A press that closed a floating editor: the page gets no input until its button is let go.
    bool press_taken = false;
    std::optional<float> bars_height;  // the bars above the pages in the last frame
    ResponseMemory response;        // the canvas area's response between frames
    // The comments and links the tools read, taken again when the document changes.
    std::shared_ptr<const PageAnnotations> annotations;
    // The form field being typed into on the page, and the fields it is looked up in (taken
    // again when the document changes).
    FieldEditorState field_editor;
    std::shared_ptr<const folionix::forms::FieldList> form_fields;
    std::uint64_t form_fields_revision = 0;
    // The text being typed with the Fill & Sign text tool.
    std::optional<FillTextEntry> fill_text;
    // The paragraph being retyped with the Edit text tool.
    std::optional<EditState> text_edit;
    // Typing after a click opened a paragraph that can't be shown yet (its page's fonts are
    // still being read, or the last commit is still being made): the paragraph takes it when
    // it opens.
    HeldKeys keys_before_paragraph;
    // The paragraph closed with its commit queued as the tab's edit, as the user left it: given
    // back should that commit, made on a worker, be cancelled.
    std::optional<EditState> committed_paragraph;
    // The paragraph last committed, shown as typed until the page is drawn with its edit.
    std::optional<LandingParagraph> landing_paragraph;
    // Taken after the canvas's other requests and the field notice, so the button's own
    // message or navigation is the frame's last word.
    std::optional<PushedButton> pushed_button;
    std::optional<ButtonRequest> button_request;
    bool drawn = false;     // drawn this frame
    bool released = false;  // gave its textures up after leaving the screen
};

// Takes what options and commands changed on the stored record into the view.
void pull_stored_view(settings::DocumentTab& stored, TabView& view);
// Writes the view's state back to the stored record after the frame, and remembers it.
void push_stored_view(TabView& view, settings::DocumentTab& stored);

// Makes the renderer, or a new one after the document changed or its drawn bytes came; false
// when the document's current state can't be produced.
using RendererFactory = std::function<std::unique_ptr<render::Renderer>(
    const engine::OpenDocument&, const cos::SharedBuffer&)>;
bool refresh_renderer(TabView& view, const engine::OpenDocument& document,
                      const RendererFactory& make);

}  // namespace folionix::ui::canvas
