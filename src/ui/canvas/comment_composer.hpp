#pragma once

#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "settings/comment_settings.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/frame/frame_input.hpp"

// The small window in which the text of a new comment (a note, a text box, a callout, an
// inserted or replacement text) or the new text of an existing comment is typed, and the one
// edit its text becomes when posted.
namespace folionix::ui::canvas {

// The composer's title and the hint of its empty text field (English; translated when drawn).
struct ComposerTexts {
    std::string_view title;
    std::string_view hint;
};
ComposerTexts composer_texts(std::uint64_t kind);

// Post needs some text, except when an existing comment's text is being cleared.
bool composer_can_post(const CommentComposer& composer);

// The composer holds a change that a press outside it posts rather than drops.
bool composer_typed(const CommentComposer& composer);

// The text without its trailing white space; leading white space stays.
std::string_view without_trailing_space(std::string_view text);

struct ComposerPost {
    std::string author;
    const std::vector<settings::CommentStyle>* styles = nullptr;
    std::uint16_t page_rotation = 0;  // of the composer's page; 0 past the page list
    // ReplacementText: the struck-out text kept since the Replace text action (taken).
    std::optional<std::pair<std::uint64_t, std::vector<engine::Quad>>> replace_quads{};
};

// The edit a posted composer becomes; none for a replacement with nothing kept.
std::optional<engine::EditOp> composed_comment(const CommentComposer& composer,
                                               const ComposerPost& post);

// What the window's buttons and keys asked this frame; cancel wins over post.
struct ComposerAnswer {
    bool post = false;
    bool cancel = false;
};

// The composer's first row: the author in display order (semibold 13), then the translated
// caption (11.5 points) in `caption_colour` (packed toolkit colour).
void entry_header(std::string_view author, std::string_view caption, std::uint32_t caption_colour);

// Draws the open composer with its top-left corner at `at`: the author and the kind in the
// header, the text with its hint, and "Post" and "Cancel" at the right. Ctrl+Enter posts
// (a plain Enter makes a new line) and is taken out of `input`, so nothing drawn after the
// composer acts on it too; Escape cancels, or asks first when text was typed; `window_id` keeps
// two tabs' composers apart.
ComposerAnswer comment_composer_window(CommentComposer& composer, ScreenPoint at,
                                       std::uint64_t window_id, FrameInput& input,
                                       std::string_view author = {});
// The toolkit's name of that window, for what must keep clear of it.
std::string composer_window_name(std::uint64_t window_id);

// Opens the composer for a new sticky note at a page point, with empty text.
void open_note_composer(DocumentTab& tab, std::uint64_t page, geom::Point at);

// Opens the composer on the text of comment `index` of `page` (empty when it has none), beside
// the comment's top-left corner; posting replaces the comment's contents.
void open_edit_composer(DocumentTab& tab, std::uint64_t page, std::uint64_t index,
                        std::string text, geom::Point top_left);

// The composer's "Post" and "Cancel", laid out from the right edge of a row `width` wide:
// "Post" at the edge (greyed while nothing can be posted), "Cancel" before it.
void comment_popup_buttons(float width, bool can_post, ComposerAnswer& answer);

}  // namespace folionix::ui::canvas
