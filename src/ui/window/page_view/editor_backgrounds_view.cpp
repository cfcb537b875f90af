#include "ui/window/page_view/editor_backgrounds_view.hpp"

#include <algorithm>

#include "engine/session/edit_previews.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/window/page_view/preview_renderer.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/native/texture_sink.hpp"

namespace folionix::ui::canvas {

namespace {

// The paragraph open in place, or else an existing text box being typed into (a new box hides
// nothing), or else the paragraph committed and shown as typed until its page is drawn anew:
// that one's page as it was when it was typed, never drawn from a later state, whose paragraph
// of that number may be another.
std::optional<EditorBackgroundKey> text_editor_key(const TabView& view, std::uint64_t revision) {
    if (view.text_edit) {
        return EditorBackgroundKey{revision, view.text_edit->page, EditedThing::Paragraph,
                                   view.text_edit->block};
    }
    const std::optional<TextBoxEdit>& box = view.tab.tools.text_boxes.box;
    if (box && box->target) {
        return EditorBackgroundKey{revision, box->page, EditedThing::AddedItem, *box->target};
    }
    if (const std::optional<LandingParagraph>& landing = view.landing_paragraph) {
        const EditorBackgroundKey key{landing->revision, landing->page, EditedThing::Paragraph,
                                      landing->block};
        if (landing->revision == revision || view.tab.tools.text_background.key == key) return key;
    }
    return std::nullopt;
}

// The item dragged, or else the item dropped while its page is not yet drawn with the move: the
// page without it as it was when it was dragged, never drawn from a later state.
std::optional<EditorBackgroundKey> move_key(const TabView& view, std::uint64_t revision) {
    const TextBoxToolState& items = view.tab.tools.text_boxes;
    if (items.drag) {
        return EditorBackgroundKey{revision, items.drag->page, EditedThing::AddedItem,
                                   items.drag->item};
    }
    const std::optional<EditorBackgroundKey>& kept = view.tab.tools.move_background.key;
    if (items.dropped && kept && kept->page == items.dropped->page &&
        kept->item == items.dropped->item &&
        drop_awaits_image(view.tab.dragged_object, items.dropped->page)) {
        return kept;
    }
    return std::nullopt;
}

// One record's frame: `text` says whether the text editor's removal (text boxes only) or any
// added item's is wanted.
// The page under an open paragraph: the page as the edit of that paragraph previews it.
engine::PreviewOutcome paragraph_preview(const engine::OpenDocument& doc, std::uint64_t page,
                                         std::uint64_t block) {
    engine::EditOp::EditParagraph edit;
    edit.page = page;
    edit.block = block;
    return engine::preview_paragraph(doc, edit);
}

bool step_one(EditorBackground& background, EditorBackgroundFrame frame, bool text,
              const engine::OpenDocument& doc) {
    if (frame.key && frame.key->page >= doc.pages.size()) frame.key.reset();
    frame.max_texture_side = max_texture_side();
    if (frame.key) {
        frame.page_width = doc.pages[frame.key->page].width;
        frame.page_height = doc.pages[frame.key->page].height;
    }
    // Requests are read against the page list of the document's current revision.
    const auto read_against_pages = [&](TabRenderer* renderer) {
        if (auto* adapter = dynamic_cast<RendererAdapter*>(renderer)) {
            adapter->set_pages(doc.pages, frame.max_texture_side);
        }
    };
    EditorBackgroundServices services;
    services.start = [&](const EditorBackgroundKey& key) -> std::shared_ptr<TabRenderer> {
        const engine::PreviewOutcome preview =
            key.thing == EditedThing::Paragraph ? paragraph_preview(doc, key.page, key.item)
            : text ? engine::preview_without_added_text(doc, key.page, key.item)
                   : engine::preview_without_added_item(doc, key.page, key.item);
        if (!preview) return nullptr;
        std::shared_ptr<TabRenderer> renderer = start_preview_renderer(*preview);
        read_against_pages(renderer.get());
        return renderer;
    };
    services.make_texture = [](const std::string& name, std::vector<std::uint32_t> pixels,
                               std::uint32_t width, std::uint32_t height) {
        WindowTextureSink sink(0);
        return sink.create_texture(name, std::move(pixels), width, height);
    };
    if (background.key == frame.key) read_against_pages(background.renderer.get());
    return step_editor_background(background, frame, services);
}

}  // namespace

void step_editor_backgrounds(TabView& view, const engine::OpenDocument& doc, float display_scale) {
    CanvasTools& tools = view.tab.tools;
    EditorBackgroundFrame text;
    text.key = text_editor_key(view, doc.revision());
    text.display_scale = display_scale;
    EditorBackgroundFrame move;
    move.key = move_key(view, doc.revision());
    move.display_scale = display_scale;
    move.longest_side = move_background_side;
    move.texture_name = move_background_id;
    const bool awaited = step_one(tools.text_background, text, true, doc) |
                         step_one(tools.move_background, move, false, doc);
    if (awaited) {
        view.repaint_after = std::min<double>(view.repaint_after.value_or(editor_background_poll_seconds),
                                              editor_background_poll_seconds);
    }
}

}  // namespace folionix::ui::canvas
