// The names and entries of each kind of new comment.
#include "annot/edit/kind_entries.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "annot/appearance/line_ending.hpp"
#include "annot/appearance/stamp_table.hpp"
#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

// The position in the table is the icon number, so 1 is Note. The order must not change, and the
// table's size is also the limit OptionsValid checks against.
constexpr std::array<std::string_view, 7> kNoteIconNameTable = {
    "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};
constexpr std::array<std::string_view, 4> kMarkupSubtypes = {"Highlight", "Underline", "StrikeOut",
                                                             "Squiggly"};
// Runs parallel to kMarkupSubtypes, with the same index in both. The wording differs only for the
// third, where subtype StrikeOut is shown as Strikethrough.
constexpr std::array<std::string_view, 4> kMarkupSubjects = {"Highlight", "Underline",
                                                             "Strikethrough", "Squiggly"};
// The mark's number indexes both this table and kMarkSubjects: mark 1 is stored as FXCross under
// the subject Cross.
constexpr std::array<std::string_view, 4> kMarkNames = {"FXCheck", "FXCross", "FXDot", "FXLine"};
constexpr std::array<std::string_view, 4> kMarkSubjects = {"Checkmark", "Cross", "Dot", "Line"};

// Depends on the order of the stamp numbers: 12 to 16 and 17 to 21 have subjects of their own, and
// the others, such as 11 and 22, fall through to the plain one.
std::string_view stamp_subject(std::uint8_t stamp) {
    if (stamp >= 12 && stamp <= 16)
        return "Sign Here";
    if (stamp >= 17 && stamp <= 21)
        return "Dynamic stamp";
    return "Stamp";
}

// Flattens points in the order x, y, so (1, 2) and (3, 4) become 1 2 3 4.
std::vector<double> flat_points(const std::vector<Point>& points) {
    std::vector<double> out;
    out.reserve(points.size() * 2);
    for (const Point p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Joins the numbers of all quads into one flat array, in their given order and without nesting.
cos::Object quad_point_array(const std::vector<Quad>& quads) {
    std::vector<double> numbers;
    for (const Quad& quad : quads)
        numbers.insert(numbers.end(), quad.begin(), quad.end());
    return real_array(numbers);
}

// Strokes of at least `min_points` points, each as an array of Reals.
cos::Object point_lists(const std::vector<std::vector<Point>>& lists, std::size_t min_points) {
    cos::Array out;
    for (const auto& list : lists) {
        // A list that is too short is left out entirely, so the result can have fewer elements
        // than the input, or none.
        if (list.size() >= min_points)
            out.push_back(real_array(flat_points(list)));
    }
    return out;
}

// line_ending_name gives no value for an unknown number, which makes it the test for a valid
// ending as well.
bool endings_valid(std::uint8_t start, std::uint8_t end) {
    return line_ending_name(start) && line_ending_name(end);
}

void write_line_endings(cos::Dictionary& dict, std::uint8_t start, std::uint8_t end) {
    // PDF reads a missing LE as no ending on either side, so it is left out only when both are
    // None. One real ending is enough to write the pair.
    if (start != LineEnding::None || end != LineEnding::None)
        dict_set(dict, "LE", line_endings_array(start, end));
}

// A picture placed as the user's signature or initials.
bool is_signature_image(const tool::Picture& picture) {
    return picture.fill_sign_image && (picture.label == "Initials" || picture.label == "Signature");
}

// Keeps the ASCII letters and digits of the label, so "Sign Here!" becomes FXCustomSignHere; a
// label without such characters gives plain FXCustom, and different labels can give the same name.
// The conversion to unsigned char is needed because std::isalnum is undefined for negative values.
std::string picture_name(std::string_view label) {
    std::string name = "FXCustom";
    for (const char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte))
            name += c;
    }
    return name;
}

// There is one overload for each tool and no general one, so a tool added to the variant won't
// compile until it has names here.
struct NamesOf {
    KindNames operator()(const tool::Note&) const { return {"Text", "Sticky Note"}; }
    KindNames operator()(const tool::TextMarkup& t) const {
        // The limit keeps the lookup inside both tables even for a value that check_kind_options
        // would refuse.
        const auto i = std::min<std::size_t>(static_cast<std::size_t>(t.markup), 3);
        return {kMarkupSubtypes[i], kMarkupSubjects[i]};
    }
    KindNames operator()(const tool::Rectangle&) const { return {"Square", "Rectangle"}; }
    KindNames operator()(const tool::Oval&) const { return {"Circle", "Oval"}; }
    KindNames operator()(const tool::Line& t) const {
        // Only a line with a bare start and an open arrow at its end is called Arrow. With an
        // arrow at the start, at both ends or of another shape it is a Line.
        const bool arrow = t.start == LineEnding::None && t.end == LineEnding::OpenArrow;
        return {"Line", arrow ? "Arrow" : "Line"};
    }
    KindNames operator()(const tool::Pencil&) const { return {"Ink", "Pencil"}; }
    KindNames operator()(const tool::TextBox&) const { return {"FreeText", "Text Box"}; }
    KindNames operator()(const tool::Typewriter&) const { return {"FreeText", "Typewriter"}; }
    KindNames operator()(const tool::FillSign& t) const {
        const auto i = std::min<std::size_t>(static_cast<std::size_t>(t.mark), 3);
        return {"Stamp", kMarkSubjects[i]};
    }
    KindNames operator()(const tool::DrawnSignature&) const { return {"Ink", "Signature"}; }
    KindNames operator()(const tool::Stamp& t) const { return {"Stamp", stamp_subject(t.stamp)}; }
    KindNames operator()(const tool::TypedSignature&) const { return {"Stamp", "Signature"}; }
    KindNames operator()(const tool::Picture&) const { return {"Stamp", "Stamp"}; }
    KindNames operator()(const tool::Redaction&) const { return {"Redact", "Redact"}; }
    KindNames operator()(const tool::Polygon& t) const {
        return {"Polygon", t.cloudy ? "Cloud" : "Polygon"};
    }
    KindNames operator()(const tool::Polyline&) const { return {"PolyLine", "Polygonal Line"}; }
    KindNames operator()(const tool::Callout&) const { return {"FreeText", "Callout"}; }
    KindNames operator()(const tool::Caret&) const { return {"Caret", "Inserted Text"}; }
    KindNames operator()(const tool::FileAttachment&) const {
        return {"FileAttachment", "File Attachment"};
    }
};

// Guards the options that write_kind_entries and its helpers later use as table indexes or
// numbers. Tools without an overload of their own reach the template, which accepts them, so a new
// tool with an option to limit needs an overload here; the compiler won't ask for it.
struct OptionsValid {
    bool operator()(const tool::Note& t) const { return t.icon < kNoteIconNameTable.size(); }
    bool operator()(const tool::TextMarkup& t) const {
        return static_cast<std::size_t>(t.markup) < kMarkupSubtypes.size();
    }
    bool operator()(const tool::Line& t) const { return endings_valid(t.start, t.end); }
    bool operator()(const tool::Polyline& t) const { return endings_valid(t.start, t.end); }
    bool operator()(const tool::Callout& t) const { return line_ending_name(t.ending).has_value(); }
    bool operator()(const tool::FillSign& t) const {
        return static_cast<std::size_t>(t.mark) < kMarkNames.size();
    }
    bool operator()(const tool::Stamp& t) const { return t.stamp < kStandardStampCount; }
    bool operator()(const tool::Redaction& t) const {
        // The font limit matches the three entries of kRedactionFonts. Text colours need only be
        // finite, as colour_operands clamps them to 0 to 1 when writing.
        return t.font <= 2 && std::all_of(t.text_colour.begin(), t.text_colour.end(),
                                          [](double v) { return std::isfinite(v); });
    }
    bool operator()(const tool::FileAttachment& t) const {
        return static_cast<std::uint8_t>(t.icon) <= 3;
    }
    template <typename T>
    bool operator()(const T&) const {
        return true;
    }
};

}  // namespace

KindNames kind_names(const CommentTool& tool) {
    return std::visit(NamesOf{}, tool);
}

// A request without a fill passes; a given one must be finite, because rgb_array clamps its range
// but would let NaN through.
Result<void> check_kind_options(const NewComment& request) {
    const bool fill_ok = !request.fill || std::all_of(request.fill->begin(), request.fill->end(),
                                                      [](double v) { return std::isfinite(v); });
    if (!fill_ok || !std::visit(OptionsValid{}, request.tool))
        return std::unexpected(AnnotError::message("invalid style"));
    return {};
}

cos::Object rgb_array(const Rgb3& rgb) {
    return real_array(
        {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0), std::clamp(rgb[2], 0.0, 1.0)});
}

void set_solid_border(cos::Dictionary& dict, double width) {
    cos::Dictionary bs;
    // Zero is written out because PDF takes a missing W as a width of 1. Negative widths and NaN
    // fail the comparison and are stored as 0 too.
    dict_set(bs, "W", width > 0 ? width : 0.0);
    dict_set(bs, "S", cos::Object::name("S"));
    dict_set(dict, "BS", cos::Object(std::move(bs)));
}

// Picks the branch by the tool the request holds and adds that kind's entries to a dictionary that
// already has the common ones. Options are expected to have passed check_kind_options. The
// document and the context are used only for file attachments, the one branch that can fail.
Result<void> write_kind_entries(cos::Document& document, cos::Dictionary& dict,
                                const NewComment& request, const KindPlace& place,
                                const EditContext& context) {
    const CommentTool& tool = request.tool;
    const double w = request.border_width;
    const auto colour = [&] { dict_set(dict, "C", rgb_array(request.colour)); };
    // Without a requested fill IC is left out, which leaves the interior transparent.
    const auto fill = [&] {
        if (request.fill)
            dict_set(dict, "IC", rgb_array(*request.fill));
    };
    const auto fill_sign = [&] { dict_set(dict, "FXFillSign", true); };

    if (const auto* note = std::get_if<tool::Note>(&tool)) {
        colour();
        dict_set(dict, "Name", cos::Object::name(kNoteIconNameTable[note->icon]));
        // The same flags value as popup_dict gives the note's pop-up.
        dict_set(dict, "F", 28);
        dict_set(dict, "Open", false);
    } else if (const auto* markup = std::get_if<tool::TextMarkup>(&tool)) {
        colour();
        dict_set(dict, "QuadPoints", quad_point_array(markup->quads));
    } else if (std::holds_alternative<tool::Rectangle>(tool) ||
               std::holds_alternative<tool::Oval>(tool)) {
        colour();
        fill();
        set_solid_border(dict, w);
    } else if (const auto* line = std::get_if<tool::Line>(&tool)) {
        colour();
        dict_set(dict, "L", real_array({line->from.x, line->from.y, line->to.x, line->to.y}));
        write_line_endings(dict, line->start, line->end);
        set_solid_border(dict, w);
    } else if (const auto* pencil = std::get_if<tool::Pencil>(&tool)) {
        colour();
        // A minimum of 1 keeps a stroke of a single point, a dot, and drops strokes without
        // points.
        dict_set(dict, "InkList", point_lists(pencil->strokes, 1));
        set_solid_border(dict, w);
    } else if (const auto* polygon = std::get_if<tool::Polygon>(&tool)) {
        colour();
        fill();
        dict_set(dict, "Vertices", real_array(flat_points(polygon->vertices)));
        // The cloud is expressed through the intent and the border effect in BE; the vertices are
        // stored the same way as for a plain polygon.
        if (polygon->cloudy) {
            dict_set(dict, "IT", cos::Object::name("PolygonCloud"));
            cos::Dictionary be;
            dict_set(be, "S", cos::Object::name("C"));
            dict_set(be, "I", 1);
            dict_set(dict, "BE", cos::Object(std::move(be)));
        }
        set_solid_border(dict, w);
    } else if (const auto* polyline = std::get_if<tool::Polyline>(&tool)) {
        colour();
        dict_set(dict, "Vertices", real_array(flat_points(polyline->vertices)));
        write_line_endings(dict, polyline->start, polyline->end);
        set_solid_border(dict, w);
    } else if (std::holds_alternative<tool::Caret>(tool)) {
        colour();
        dict_set(dict, "Sy", cos::Object::name("None"));
    } else if (std::holds_alternative<tool::TextBox>(tool) ||
               std::holds_alternative<tool::Typewriter>(tool) ||
               std::holds_alternative<tool::Callout>(tool)) {
        // These three kinds and redactions place the requested colour themselves, so the colour
        // and fill helpers are not called for them.
        write_free_text_entries(dict, request, place);
    } else if (std::holds_alternative<tool::Redaction>(tool)) {
        write_redaction_entries(dict, request);
    } else if (const auto* mark = std::get_if<tool::FillSign>(&tool)) {
        colour();
        // Indexed without a limit, unlike in NamesOf, so a mark number outside the table must have
        // been refused by check_kind_options.
        dict_set(dict, "Name", cos::Object::name(kMarkNames[static_cast<std::size_t>(mark->mark)]));
        set_solid_border(dict, w);
        fill_sign();
    } else if (const auto* signature = std::get_if<tool::DrawnSignature>(&tool)) {
        colour();
        // Stored like a pencil drawing, also with subtype Ink; the subject and the FXFillSign
        // entry below are what tell a signature apart.
        dict_set(dict, "InkList", point_lists(signature->strokes, 1));
        set_solid_border(dict, w);
        fill_sign();
    } else if (const auto* stamp = std::get_if<tool::Stamp>(&tool)) {
        colour();
        dict_set(dict, "Name", cos::Object::name(stamp_name(stamp->stamp)));
        dict_set(dict, "FXStamp", true);
        if (stamp->by_line)
            dict_set(dict, "FXByLine", cos::text_string(*stamp->by_line));
        // Only quarter turns are recorded, so a stamp on an unrotated page has no FXStampRotate.
        if (place.rotation == 90 || place.rotation == 180 || place.rotation == 270)
            dict_set(dict, "FXStampRotate", static_cast<std::int64_t>(place.rotation));
    } else if (const auto* typed = std::get_if<tool::TypedSignature>(&tool)) {
        colour();
        dict_set(dict, "Name", cos::Object::name("FXTypedSignature"));
        // An outline needs three points to enclose an area; shorter ones are dropped.
        dict_set(dict, "FXOutline", point_lists(typed->outlines, 3));
        fill_sign();
    } else if (const auto* picture = std::get_if<tool::Picture>(&tool)) {
        // Sets a signature or initials apart from an ordinary picture stamp. It needs both the
        // fill_sign_image flag and one of the two exact labels; a picture with the flag but
        // another label gets neither the rotation nor FXFillSign. No picture gets a C entry.
        const bool signature_image = is_signature_image(*picture);
        dict_set(dict, "Name", cos::Object::name(picture_name(picture->label)));
        dict_set(dict, "FXPicture", picture->image);
        dict_set(dict, "FXPictureImage", picture->fill_sign_image);
        dict_set(dict, "FXPictureSize", real_array({picture->size.first, picture->size.second}));
        if (signature_image && place.rotation != 0)
            dict_set(dict, "FXPictureRotate", static_cast<std::int64_t>(place.rotation));
        if (signature_image)
            fill_sign();
    } else if (std::holds_alternative<tool::FileAttachment>(tool)) {
        // Returned directly so that a failure to write the attachment reaches create_comment,
        // which then stops before the comment itself is stored.
        return write_attachment_entries(document, dict, request, context);
    }
    return {};
}

}  // namespace folionix::annot
