#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edit/text/document_fonts.hpp"
#include "edit/text/kept_word_codes.hpp"
#include "edit/text/laid_lines.hpp"
#include "edit/text/retype_lines.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/edit_previews.hpp"
#include "ui/canvas/overlays/held_keys.hpp"
#include "ui/text/paragraph_preview.hpp"
#include "ui/text/style_patch.hpp"

// A paragraph of the page's own content being retyped in place with the Edit text tool.
namespace folionix::ui::canvas {

// The preview as the window laid it out last, with what it was laid out from.
struct LaidParagraph;
// The rows of a layout set on given lines, placed as typing places them, and the work on them.
struct ArrivalWork;
struct LaidSeed;
struct SeedWork;

struct EditState {
    std::uint64_t page = 0;
    std::uint64_t block = 0;  // the paragraph's number on its page, as the editing library counts
    std::string initial;      // the text when editing began, a line feed between its lines
    std::string text;
    double font_size = 12;                  // page units
    std::array<std::uint8_t, 3> colour{};  // of the text, RGB bytes
    bool bold = false;
    std::array<double, 4> rect{};  // the paragraph's box in page space, x0, y0, x1, y1
    // Page units the text is wrapped to: a one-line paragraph may grow to the right up to just
    // before the page's edge, so typing on does not wrap it at once.
    double box_width = 0;
    bool focus = true;             // the text box takes the keyboard focus on its next frame
    bool caret_to_end = false;     // with the focus: the caret after the last character
    // Where the click that opened the paragraph was on screen: the caret starts at the
    // character boundary nearest to it.
    std::optional<std::array<float, 2>> opening_click;
    std::optional<int> caret_at;  // with caret_to_end: that byte of the text instead of the end
    // The typed text reaches the text below the paragraph: the user is asked, before the commit,
    // whether to keep it (for this text) or undo the typing.
    std::optional<std::string> overflow_asked_for;
    bool overflow_kept = false;
    // What waits for that answer (a save, a close): run once the user answered either way.
    std::function<void()> after_answer;
    // The paragraph was left (Enter, another tool or paragraph, a save) while the work on copies
    // still tells whether its text runs into the text below: it stays open, and is committed or
    // asked about once that is known.
    bool closing = false;
    // The format bar took the click: the text box takes the focus back, caret kept, and the
    // paragraph stays open.
    bool refocus = false;
    // The focus was asked for and the text box does not hold it yet; what is typed meanwhile is
    // kept for it.
    bool focus_asked = false;
    HeldKeys held_keys;
    bool asking_discard = false;  // Escape asked whether the typed text may go
    std::array<float, 4> format_bar{};  // its screen rectangle in the last frame
    std::array<float, 2> format_row_size{};  // the bar's size when last drawn as a row
    // The paragraph's options in the tools panel, on screen in the last frame: a press there
    // keeps the paragraph open as one on the format bar does.
    std::array<float, 4> options_area{};
    // The paragraph as the page has it, which the preview takes its look from; none when the
    // page could not be read again (the preview then uses the paragraph's size and colour).
    std::shared_ptr<const edit_text::PreviewSource> source;
    // The lines the page draws under its words (a producer's link underlines), which the page
    // under the open paragraph leaves out with the words: the preview draws them while it sets
    // the page's own lines.
    std::vector<edit::PageBand> underlines;
    edit_text::ParagraphStyle style;  // the format now and when editing began
    edit_text::ParagraphStyle initial_style;
    // The paragraph's own format as the page has it, shown while nothing is selected.
    edit_text::ParagraphStyle paragraph_style;
    // Chosen on the format bar (0 left, 1 centre, 2 right, 3 justify); none keeps the page's.
    std::optional<std::uint8_t> alignment;
    // Chosen in the tools panel: a font resource of the page (empty keeps the source font) and
    // the paragraph-wide options; committed with the text as one edit.
    std::string font_key;
    text_format::ParagraphOptions options;
    // What the font, options and alignment were when editing began or a change was last applied.
    std::string initial_font_key;
    text_format::ParagraphOptions initial_options;
    std::optional<std::uint8_t> initial_alignment;
    // The characters selected in the text box when it last had the keyboard (byte offsets into
    // `text`, end excluded); none while nothing is selected.
    std::optional<std::pair<std::size_t, std::size_t>> selection;
    // A change of the selected characters was handed to the document and waits for its outcome;
    // once it succeeded the paragraph is read from the page again.
    bool applying = false;
    bool reread = false;
    bool edited = false;  // a change of this paragraph has been applied
    // The page's fonts the font box offers, and the document revision + 1 they were read at.
    std::vector<edit::DocumentFont> page_fonts;
    std::uint64_t page_fonts_revision = 0;
    std::optional<std::size_t> drag_from;  // characters: where a selecting drag began
    // How the commit would set the lines of the text as last typed (`planned_for`, its lines
    // joined), so the preview breaks and stretches its rows alike; none when the paragraph is
    // rewritten the general way.
    // The plan reads the page again, so it is made on another thread (`planning`, for
    // `planning_for`), one at a time; the last plan stands meanwhile. Both futures come from
    // jobs::background_result: a paragraph closed or replaced drops them without waiting.
    std::string planned_for;
    // The typed text with its lines joined, as last asked for (`joined_of` the text it joins):
    // asked for several times a frame, and joining a long paragraph copies it whole.
    mutable std::string joined_of;
    mutable std::string joined;
    // Shared, not copied: a long paragraph's plan holds every character's place.
    std::shared_ptr<const edit::RetypePlan> plan;
    std::shared_future<std::shared_ptr<const edit::RetypePlan>> planning;
    std::string planning_for;
    // Where the commit of the text `committed_for` (its lines joined) sets the paragraph's
    // characters, which the preview draws them at, and whether they run into the text below;
    // none when the commit would fail. It is made on another thread (`committing`, for
    // `committing_for`), since a general rewrite of a page can take longer than a frame; one at a
    // time. Shared, not copied: a long paragraph's lines hold every character's place.
    std::string committed_for;
    std::shared_ptr<const engine::CommittedParagraph> committed;
    std::shared_future<std::shared_ptr<const engine::CommittedParagraph>> committing;
    std::string committing_for;
    // The paragraph's words the page shows in glyphs of their own (small caps its font reads
    // as lower case), by font resource: the preview draws them in those glyphs, as a re-set
    // line writes them. Read on another thread (`kept_reading`) for the document's revision
    // `kept_revision`, as the plan is.
    using KeptCodes = std::map<std::string, edit::KeptWords, std::less<>>;
    KeptCodes kept_codes;
    std::shared_future<KeptCodes> kept_reading;
    std::optional<std::uint64_t> kept_revision;
    // Laying out grows with the paragraph: a frame that changed nothing it is laid out from
    // draws the last layout again.
    std::shared_ptr<const LaidParagraph> laid;
    // The layout before `laid`: once nothing draws it, the next layout is written into its room.
    std::shared_ptr<const LaidParagraph> retired;
    // A long paragraph laid on given lines keeps no memo of its rows: they are placed meanwhile
    // on a worker for the next keystroke (`seeding`), and once used the seed's storage is the
    // next layout's room (`seed_room`).
    std::shared_ptr<SeedWork> seeding;
    std::shared_ptr<LaidSeed> seed_room;
    // A long paragraph's rows placed on workers when the work on copies came in (`laid` stands
    // meanwhile).
    std::shared_ptr<ArrivalWork> arriving;
};

// A committed paragraph the window goes on showing as it was typed until its page is drawn with
// the edit: the commit is made on a worker, and the page's image of the state before stays on
// screen until the new one arrives, so the old words would come back for a while. It keeps what
// is drawn of the paragraph, not the paragraph being edited, whose work on copies would
// otherwise live on with it.
struct LandingParagraph {
    std::uint64_t page = 0;
    std::uint64_t block = 0;
    std::array<double, 4> rect{};          // the paragraph's box in page space
    std::array<std::uint8_t, 3> colour{};  // of the text, which the backdrop is taken from
    bool recognised = false;               // a scan's recognised text, shown on white
    // The bands behind words where the commit puts them; none unless the preview set the
    // commit's own lines.
    std::optional<edit::BandChanges> bands;
    std::vector<edit::PageBand> underlines;  // likewise, the lines under its words
    EditState::KeptCodes kept_codes;
    std::shared_ptr<const LaidParagraph> laid;  // the rows as typed
    std::uint64_t revision = 0;  // the document's revision the paragraph was typed on
};

// The edit a committed paragraph makes: its text with its lines joined as the editing library
// joins a paragraph's lines, and what the format bar changed of its style; none when neither
// changed or the paragraph was emptied (deleting it is the object tools' work, not a retyping).
std::optional<engine::EditOp> paragraph_commit(const EditState& editing);

// The paragraph's format now and at its baseline, with the selected characters.
text_format::FormatSnapshot format_snapshot(const EditState& editing);

// The edit that applies a change of the selected characters at once, so that the next change
// may select others; none while nothing selected has changed.
std::optional<engine::EditOp> selection_commit(const EditState& editing);

// After a change was applied: what is shown becomes the baseline, the selection is dropped and
// the paragraph counts as edited.
void commit_text_edit_baseline(EditState& editing);

// The format of the character at byte `at` of the text as the page has it; none without the
// page's paragraph or past its text.
std::optional<edit_text::ParagraphStyle> character_style(const EditState& editing, std::size_t at);

// Shows the format of the selected characters (the first one's when they differ), or the
// paragraph's own while nothing is selected. It becomes the baseline too: selecting changes
// nothing by itself, and a change is measured against what the selection had. Only for a
// paragraph without a change of characters waiting.
void show_selection_format(EditState& editing);

// After a change was refused: the format goes back to its baseline; the typed text stays.
void revert_text_format(EditState& editing);

// The alignment the format bar and the Tools panel show: the one chosen, else the paragraph's own
// as the page sets it (0 left, 1 centred, 2 right, 3 justified).
std::uint8_t shown_alignment(const EditState& editing);

// The paragraph's text with its lines joined (as the commit sends it) and where the characters
// of `range` (byte offsets into `text`) are in it; none when they can't be told apart there.
std::optional<std::pair<std::string, std::pair<std::size_t, std::size_t>>> joined_selection(
    std::string_view text, std::pair<std::size_t, std::size_t> range);

}  // namespace folionix::ui::canvas

namespace folionix::ui::edit_text {

// Whether the paragraph being retyped holds a change not yet sent: its text differs from the
// baseline, or its format makes a change set. Unsaved work; and while it holds one, the ring
// around the paragraph does not pick it up to move it.
bool edit_changed(const std::optional<canvas::EditState>& editing);

}  // namespace folionix::ui::edit_text
