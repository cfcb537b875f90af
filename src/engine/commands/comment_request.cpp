// Translating a comment tool's record into the library's creation request.
#include "engine/commands/comment_request.hpp"

namespace folionix::engine {
namespace {

// The helpers up to the colour table turn the engine's plain geometry into the library's types,
// keeping coordinates and order unchanged.
annot::Point point_of(const Point& p) {
    return {p.x, p.y};
}

annot::Corners corners_of(const Rect& rect) {
    return {annot::Point{rect.x0, rect.y0}, annot::Point{rect.x1, rect.y1}};
}

std::vector<annot::Point> points_of(const std::vector<Point>& points) {
    std::vector<annot::Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(point_of(p));
    return out;
}

// One inner list per stroke, so separate strokes are not joined into one line.
std::vector<annot::Stroke> strokes_of(const std::vector<Stroke>& strokes) {
    std::vector<annot::Stroke> out;
    out.reserve(strokes.size());
    for (const Stroke& stroke : strokes)
        out.push_back(points_of(stroke));
    return out;
}

// A redaction drawn as a box rather than over text covers the box.
annot::Quad quad_of_rect(const Rect& rect) {
    // Both corners at y1 come first, then both at y0, each pair from x0 to x1. A box from (10, 20)
    // to (110, 40) gives 10,40, 110,40, 10,20, 110,20.
    return {rect.x0, rect.y1, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y0};
}

// Has one overload for each tool and no general fallback, so a tool added to the geometry variant
// needs its own overload here before std::visit compiles.
struct ToolOf {
    // Refers to the contents of the request being built. That is how the const overloads for typed
    // text can replace them while they return the tool, and why the request must outlive the
    // visit.
    std::string& contents;

    annot::CommentTool operator()(const comment_tool::StickyNote& t) const {
        return annot::tool::Note{t.icon, point_of(t.at)};
    }
    annot::CommentTool operator()(const comment_tool::TextMarkup& t) const {
        // The style number is passed on as the library's kind, so the two numberings must agree.
        // The symbol of a fill-and-sign mark and the icon of an attachment rely on the same match.
        return annot::tool::TextMarkup{static_cast<annot::MarkupKind>(t.style), t.quads};
    }
    annot::CommentTool operator()(const comment_tool::Rectangle& t) const {
        return annot::tool::Rectangle{corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::Oval& t) const {
        return annot::tool::Oval{corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::Line& t) const {
        return annot::tool::Line{t.start_ending, t.end_ending, point_of(t.start), point_of(t.end)};
    }
    annot::CommentTool operator()(const comment_tool::Drawing& t) const {
        return annot::tool::Pencil{strokes_of(t.strokes)};
    }
    annot::CommentTool operator()(const comment_tool::TextBox& t) const {
        // Text typed into the box replaces the comment's contents. An empty text leaves the
        // contents copied from the record in place.
        if (!t.text.empty())
            contents = t.text;
        return annot::tool::TextBox{t.font_size, corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::Typewriter& t) const {
        // Same rule as for the text box: typed text wins, empty text changes nothing.
        if (!t.text.empty())
            contents = t.text;
        return annot::tool::Typewriter{t.font_size, corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::Symbol& t) const {
        return annot::tool::FillSign{static_cast<annot::FillSignMark>(t.symbol),
                                     corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::Signature& t) const {
        return annot::tool::DrawnSignature{strokes_of(t.strokes)};
    }
    annot::CommentTool operator()(const comment_tool::Stamp& t) const {
        return annot::tool::Stamp{t.stamp, corners_of(t.rect), t.label};
    }
    annot::CommentTool operator()(const comment_tool::SignatureBox& t) const {
        return annot::tool::TypedSignature{corners_of(t.rect), strokes_of(t.strokes)};
    }
    annot::CommentTool operator()(const comment_tool::PictureStamp& t) const {
        annot::tool::Picture picture;
        picture.corners = {point_of(t.corner_a), point_of(t.corner_b)};
        // The picture is referred to by its object and generation number, so it must already be an
        // object of the document; no image data passes through here.
        picture.image = cos::ObjectId{t.picture.object, t.picture.generation};
        picture.size = {t.picture.width, t.picture.height};
        return picture;
    }
    annot::CommentTool operator()(const comment_tool::RedactionMark& t) const {
        annot::tool::Redaction mark;
        // Quads from selected text take precedence and the box is then ignored. Without any, the
        // box becomes the single quad, so the mark always covers something definite.
        mark.quads = t.quads.empty() ? std::vector<annot::Quad>{quad_of_rect(t.rect)} : t.quads;
        mark.overlay_text = t.overlay_text;
        mark.font_size = t.font_size;
        mark.text_colour = {t.text_colour[0], t.text_colour[1], t.text_colour[2]};
        mark.align = t.align;
        mark.font = t.font;
        mark.repeat = t.repeat;
        return mark;
    }
    annot::CommentTool operator()(const comment_tool::Polygon& t) const {
        return annot::tool::Polygon{t.cloud, points_of(t.points)};
    }
    annot::CommentTool operator()(const comment_tool::ConnectedLines& t) const {
        return annot::tool::Polyline{t.start_ending, t.end_ending, points_of(t.points)};
    }
    annot::CommentTool operator()(const comment_tool::Callout& t) const {
        // The contents are left alone here, so a callout shows the text that the comment record
        // carries.
        return annot::tool::Callout{t.ending, corners_of(t.rect), point_of(t.knee), point_of(t.tip),
                                    t.font_size};
    }
    annot::CommentTool operator()(const comment_tool::InsertedText& t) const {
        return annot::tool::Caret{corners_of(t.rect)};
    }
    annot::CommentTool operator()(const comment_tool::FileAttachment& t) const {
        annot::tool::FileAttachment file;
        file.icon = static_cast<annot::AttachmentIcon>(t.icon);
        file.at = point_of(t.at);
        file.name = t.file_name;
        // An attachment without contents keeps its icon, position and name, and its data stays
        // empty.
        if (t.contents)
            file.data.assign(t.contents->begin(), t.contents->end());
        return file;
    }
};

// The colour a tool draws in when the record names none: yellow highlights, black text and
// marks, red for everything else.
Colour default_colour(const NewComment::Geometry& geometry) {
    // The cases are places in the geometry variant, in the numbering that CommentTool lists: 1 is
    // text markup, 6 to 9 are text box, typewriter, symbol and signature, 11 is the signature box
    // and 16 the callout. Reordering the variant would shift these colours without a compile
    // error. The index doesn't tell markup styles apart, so all of them default to the same
    // yellow.
    switch (geometry.index()) {
        case 1:
            return {1, 0.82, 0};
        case 6:
        case 7:
        case 8:
        case 9:
        case 11:
        case 16:
            return {0, 0, 0};
        default:
            return {1, 0, 0};
    }
}

}  // namespace

annot::NewComment comment_request(const NewComment& comment) {
    annot::NewComment request;
    // Must come before the visit, which may overwrite the contents with typed text. In the other
    // order the record's contents would replace that text.
    request.contents = comment.contents;
    request.tool = std::visit(ToolOf{request.contents}, comment.geometry);
    request.fill = comment.style.fill;
    // A colour chosen in the record always wins; the tool's default fills in only when there is
    // none.
    request.colour = comment.style.colour.value_or(default_colour(comment.geometry));
    request.opacity = comment.style.opacity;
    request.border_width = comment.style.width;
    request.author = comment.author;
    request.page = comment.page;
    return request;
}

}  // namespace folionix::engine
