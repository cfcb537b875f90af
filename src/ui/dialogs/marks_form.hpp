#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/pages/page_range.hpp"

// The page marks dialog's record and rules: one form for headers and footers, watermarks and
// backgrounds, kept for the life of the process so every opening shows what was last entered,
// and the one edit each kind turns into.
namespace folionix::ui::marks {

// A file chosen with Browse, shared by the watermark and the background.
struct SourceFile {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

struct HeaderFooterForm {
    std::array<std::string, 6> texts;  // left, centre, right header; then the footer
    double font_size = 8;
    std::array<double, 3> color{0, 0, 0};
    std::array<double, 4> margins{36, 36, 72, 72};  // top, bottom, left, right, in points
    std::uint32_t start_number = 1;
    bool underline = false;
};

struct MarksDialogState {
    HeaderFooterForm header_footer;
    std::string watermark_text;
    double file_scale = 0.5;
    double font_size = 0;  // 0: never shown yet; the Size row starts it at 72
    std::array<double, 3> color{0.6, 0.6, 0.6};
    double opacity = 0.5;
    double rotation = 45;
    std::array<double, 2> offset{0, 0};
    bool behind_page = false;
    std::optional<SourceFile> source_file;
    pages::PageRange page_range;
    std::array<double, 3> background_color{1, 1, 0.85};
    double background_opacity = 1;
    double background_file_scale = 1;
    std::uint8_t focused_slot = 1;
    std::uint8_t page_number_token = 0;
    std::uint8_t date_token = 0;
    std::uint64_t source_page = 1;
    bool is_update = false;
    bool fit_to_page = true;
    bool from_file = false;
};

inline constexpr std::array<std::string_view, 6> slot_labels = {
    "Left Header Text", "Center Header Text", "Right Header Text",
    "Left Footer Text", "Center Footer Text", "Right Footer Text"};
// Tokens are written into the texts as they stand: the writer reads them, so never translated.
inline constexpr std::array<std::string_view, 5> page_number_tokens = {
    "<<1>>", "<<1 of n>>", "<<1/n>>", "<<Page 1>>", "<<Page 1 of n>>"};
inline constexpr std::array<std::string_view, 6> date_tokens = {
    "<<m/d/yyyy>>", "<<mm/dd/yyyy>>", "<<d/m/yyyy>>",
    "<<yyyy-mm-dd>>", "<<m/d/yy>>", "<<mmmm d, yyyy>>"};
inline constexpr std::string_view bates_token = "<<Bates Number#6#1##>>";

// A Browse source is read whole on the interface thread: anything larger is refused.
inline constexpr std::uint64_t max_source_bytes = 64ull << 20;

// The command that opened the dialog: ".update" ids replace existing marks; edit.bates puts
// the Bates token in the right footer unless a text has one already.
void prepare_for_command(MarksDialogState& state, std::string_view command_id);

// Appends a token to the text of the box that last had the focus.
void insert_token(MarksDialogState& state, std::string_view token);

// "{verb} Watermark" and the like, translated and filled.
std::string title_text(MarksKind kind, bool update);

// The first character the standard fonts can't draw in the texts this kind writes.
std::optional<char32_t> undrawable_char(const MarksDialogState& state, MarksKind kind);
// The red warning line for such a character, translated and filled.
std::string undrawable_message(char32_t c);

// Whether OK is enabled.
bool marks_valid(const MarksDialogState& state, MarksKind kind, std::uint64_t page_count);

// The edit OK makes for the kind.
engine::EditOp marks_edit(const MarksDialogState& state, MarksKind kind, std::uint64_t page_count);

// Whether chosen bytes are a PDF (a page number is asked for then).
bool is_pdf(std::span<const std::uint8_t> bytes);

// Units of the margin fields, in the stored order of the `units` setting.
struct MarginUnit {
    std::string_view abbreviation;
    double per_point = 1;
    float drag_step = 0.5f;
    int decimals = 1;
};
inline constexpr std::array<MarginUnit, 4> margin_units{{{"in", 1.0 / 72, 0.01f, 2},
                                                        {"mm", 25.4 / 72, 0.5f, 1},
                                                        {"cm", 2.54 / 72, 0.01f, 2},
                                                        {"pt", 1.0, 0.5f, 1}}};
inline constexpr double max_margin_points = 720;

// The preview's pieces that are worth pinning down apart from the painter.
inline constexpr float preview_area = 210;
inline constexpr float preview_page_side = 190;
// Scale from points to preview points for a page (sides under 1 point count as 1).
float preview_scale(double width, double height);
// A header or footer text as the preview shows it: token brackets removed.
std::string preview_text(std::string_view text);
// The watermark sample and its size in preview points on a pictured page of `page_w` by
// `page_h` preview points drawn at `scale`.
std::string watermark_sample(const MarksDialogState& state);
float watermark_preview_size(const MarksDialogState& state, float page_w, float page_h,
                             float scale);
// The preview's three notes, translated and filled; the third only for an update.
std::vector<std::string> preview_note_lines(std::uint64_t current_page, std::uint64_t page_count,
                                            const pages::PageRange& range, bool update);

// A screen point (y down) turned about a centre by `degrees` counter-clockwise as seen: the
// toolkit draws no rotated text, so the preview turns the vertices of its glyphs with this.
struct ScreenXY {
    float x = 0, y = 0;
};
ScreenXY rotate_about(ScreenXY p, ScreenXY centre, double degrees);

}  // namespace folionix::ui::marks
