// The bytes page renderers draw: the current state, with appearances drawn for comments that
// were stored without one.
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// The document is cloned because a drawing may run on a worker thread while the session's own
// document stays in use.
DrawingInput OpenDocument::drawing_input(const cos::SharedBuffer& current) const {
    return DrawingInput{document->clone(), page_ids(), content_watch_, current, file_bytes, state,
                        fields_left_to_readers};
}

Result<cos::SharedBuffer> OpenDocument::render_bytes() const {
    auto current = current_bytes();
    if (!current || !document)
        return current;
    // The lambda runs only if this call has to draw, so a finished drawing costs no clone.
    return render_drawing_->wait(*current, state, [&] { return drawing_input(*current); });
}

Result<OpenDocument::RenderBytesNow> OpenDocument::render_bytes_now() const {
    auto current = current_bytes();
    if (!current)
        return std::unexpected(current.error());
    if (!document)
        return RenderBytesNow{*current, true};
    if (auto drawn = render_drawing_->finished(*current, state))
        return RenderBytesNow{std::move(*drawn), true};
    // With a drawing of this state under way, wait would block until it ends, so that case goes on
    // to start, which leaves a claimed state alone.
    if (!render_drawing_->under_way(*current, state) &&
        content_watch_->quick_to_answer(*document, page_ids(), kPagesReadInAFrame))
        return RenderBytesNow{render_drawing_->wait(*current, state, [&] {
                                  return drawing_input(*current);
                              }),
                              true};
    // False marks bytes returned without waiting for the drawing; a later call for the same bytes
    // and state picks it up through finished.
    render_drawing_->start(*current, state, [&] { return drawing_input(*current); });
    return RenderBytesNow{*current, false};
}

}  // namespace folionix::engine
