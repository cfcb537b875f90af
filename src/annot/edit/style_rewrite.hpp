#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The LE name of a line-ending style; none for a value that names no style.
std::optional<std::string_view> line_ending_name(std::uint8_t ending);

// [/start /end] for two valid styles.
cos::Object line_endings_array(std::uint8_t start, std::uint8_t end);

// BS W of the annotation (a direct dictionary); negative and NaN as 0; 1 when there is none.
double bs_width(const cos::Dictionary& annotation);

// The line-ending styles the comment has now: two for lines and connected lines (None, None
// without LE), one for a callout; none for other kinds or when LE holds something else.
std::optional<std::vector<std::uint8_t>> current_line_endings(const cos::Dictionary& annotation);

// What a restyle asks for; every part optional.
struct StyleChange {
    std::optional<Rgb3> colour;
    bool free_text = false;  // the colour goes into DA, not C
    std::optional<double> opacity;
    std::optional<double> border_width;
    std::optional<std::vector<std::uint8_t>> line_endings;
    std::optional<std::string> border_style{};  // BS S: "S", "D", "B", "I" or "U"
};

// Whether a border style name is one a restyle may write.
bool known_border_style(std::string_view name);

// Writes the change into the stored comment (and grows a line's rectangle to hold new line
// endings). The caller has validated the values and redraws afterwards.
Result<void> apply_style(cos::Document& document, cos::ObjectId id, const StyleChange& change,
                         const EditContext& context);

// Sets Rect (as given) and M.
Result<void> set_stamp_rect(cos::Document& document, cos::ObjectId id, const Box& rect,
                            const EditContext& context);

// Sets InkList, Rect and M after part of a drawing was erased.
Result<void> write_ink(cos::Document& document, cos::ObjectId id,
                       const std::vector<Stroke>& strokes, const Box& rect,
                       const EditContext& context);

// The box of all points of all strokes; none without points. NaN never wins.
std::optional<Box> ink_bounds(const std::vector<Stroke>& strokes);
std::optional<Box> extend_bounds(std::optional<Box> box, const std::vector<Point>& points);

// A copy of the elements of an array object; none for any other kind.
std::optional<std::vector<cos::Object>> take_array(const cos::SharedObject& object);

// M from the context's date, when there is one.
void set_modified_date(cos::Dictionary& annotation, const EditContext& context);

// The stored comment, deep-copied for changing; NotDictionary when it is none.
Result<cos::Object> editable_comment(const cos::Document& document, cos::ObjectId id);

}  // namespace folionix::annot
