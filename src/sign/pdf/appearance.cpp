/*
 * Turns a signature's texts, options and optional graphic into the PDF content stream of a Form
 * XObject. build_appearance first refuses texts that the font can't encode, then gathers the
 * detail lines, because whether there are details decides how the rectangle is split. The left
 * part takes the graphic or, without one, the signer's name in large type; the details go on the
 * right and shrink until they fit. The helpers return pieces of content that share the resource
 * names Helv and Im1 with form_xobject, which wraps the finished content.
 */
#include "sign/pdf/appearance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "annot/appearance/ink_stroke.hpp"
#include "base/try.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/text_wrap.hpp"
#include "fonts/undrawn.hpp"
#include "fonts/winansi.hpp"
#include "sign/pdf/field_binding.hpp"
#include "sign/pdf/pdf_date.hpp"

namespace folionix::sign::pdf {
namespace {

// Counted over the whole graphic, not per stroke or polygon.
constexpr std::size_t kMaxGraphicPoints = 300'000;
constexpr std::uint32_t kMaxImageSide = 8192;
// Needed besides the side limit: 4096 x 4096 just fits, while 8192 x 8192 passes the side limit
// with four times too many pixels.
constexpr std::uint64_t kMaxImagePixels = 16'777'216;
constexpr double kMaxDetailSize = 12;
constexpr double kLineHeight = 1.15;
// Stands in for a zero extent in divisions.
constexpr double kTiny = 1e-9;

using Point = SignatureGraphic::Point;

// The reason continues the sentence, so it starts with a verb or with "image".
Error graphic_error(std::string_view reason) {
    return Error::document(fmt::format("the signature graphic {}", reason));
}

// One text to test. The views own nothing, so the texts and options must outlive it. For a label,
// place holds the label's bare name; otherwise it is a phrase that fits into a sentence.
struct Check {
    bool applies;
    std::string_view text;
    std::string_view place;
    bool is_label;
};

// Tests the texts under the same conditions as detail_lines uses to draw them, so that a character
// in a text that isn't shown doesn't stop the signing. A new kind of line needs an entry in both.
// Values come before labels, and the first failure is the one reported.
Result<void> check_texts(const AppearanceTexts& texts, const std::string& distinguished_name,
                         const AppearanceOptions& o) {
    const bool reason = o.show_reason && texts.reason && !texts.reason->empty();
    const bool location = o.show_location && texts.location && !texts.location->empty();
    // Views of the texts themselves: `cond ? string : ""` would be a copy gone by the loop.
    const Check checks[] = {
        {o.show_name && !texts.signer_name.empty(), texts.signer_name, "the signer's name", false},
        {o.show_distinguished_name, distinguished_name, "the certificate's subject", false},
        {reason, reason ? std::string_view(*texts.reason) : std::string_view(), "the reason", false},
        {location, location ? std::string_view(*texts.location) : std::string_view(), "the location", false},
        {o.show_labels && o.show_name, o.labels.signed_by, "signed_by", true},
        {o.show_labels && o.show_distinguished_name, o.labels.distinguished_name,
         "distinguished_name", true},
        {o.show_labels && reason, o.labels.reason, "reason", true},
        {o.show_labels && location, o.labels.location, "location", true},
        {o.show_labels && o.show_date, o.labels.date, "date", true},
    };
    for (const Check& check : checks) {
        if (!check.applies) {
            continue;
        }
        const auto c = fonts::first_unencodable(check.text);
        if (!c) {
            continue;
        }
        // A label can be replaced by the caller, so its message advises that; a name or subject
        // can only be left out.
        if (check.is_label) {
            const std::string place =
                fmt::format("the {} label of the visible signature", check.place);
            return std::unexpected(Error::unsupported(fmt::format(
                "{}; pass that label in Western European characters, or leave the labels out of "
                "the visible signature",
                fonts::undrawable_char_message(place, *c))));
        }
        const std::string place = fmt::format("{} of the visible signature", check.place);
        return std::unexpected(Error::unsupported(
            fmt::format("{}; sign without a visible appearance, or leave {} out of it",
                        fonts::undrawable_char_message(place, *c), check.place)));
    }
    return {};
}

// Gives the unwrapped lines in drawing order. The signer takes two lines, label and then name; the
// others join label and value with nothing between, so a separator has to be part of the label:
// "Reason: " and "Approved" give "Reason: Approved".
std::vector<std::string> detail_lines(const AppearanceTexts& texts,
                                      const std::string& distinguished_name,
                                      const AppearanceOptions& o) {
    std::vector<std::string> lines;
    const auto labelled = [&](const std::string& label, const std::string& value) {
        return o.show_labels ? label + value : value;
    };
    if (o.show_name) {
        lines.push_back(o.show_labels ? o.labels.signed_by : std::string());
        lines.push_back(texts.signer_name);
    }
    if (o.show_distinguished_name) {
        lines.push_back(labelled(o.labels.distinguished_name, distinguished_name));
    }
    if (o.show_reason && texts.reason && !texts.reason->empty()) {
        lines.push_back(labelled(o.labels.reason, *texts.reason));
    }
    if (o.show_location && texts.location && !texts.location->empty()) {
        lines.push_back(labelled(o.labels.location, *texts.location));
    }
    // The date goes in last because build_appearance takes the last line for it when it looks for
    // broken dates.
    if (o.show_date) {
        lines.push_back(labelled(o.labels.date, format_pdf_date(texts.signing_time)));
    }
    // Without labels the signer's label line is an empty string. Dropping it matters beyond looks,
    // since the number of lines decides the split and the starting font size.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

// Bounding box of the points added so far. It starts inside out at the infinities, so the first
// point sets all four sides. A point with a NaN or infinite coordinate is left out and only marks
// the box; check() has to pass before the sides are used.
struct Box {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    bool any = false;
    bool finite = true;

    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            finite = false;
            return;
        }
        any = true;
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }

    Result<void> check() const {
        if (!finite) {
            return std::unexpected(graphic_error("has a point that isn't a number"));
        }
        if (!any) {
            return std::unexpected(graphic_error("is empty"));
        }
        // Finite points can still be too far apart: from -1e308 to 1e308 the difference overflows
        // to infinity.
        if (!std::isfinite(max_x - min_x) || !std::isfinite(max_y - min_y)) {
            return std::unexpected(graphic_error("is too large"));
        }
        return {};
    }
    // Never zero, so a scale can be divided by it. For a level line the tiny height gives a huge
    // vertical scale, and the width then decides the minimum.
    double width() const { return std::max(max_x - min_x, kTiny); }
    double height() const { return std::max(max_y - min_y, kTiny); }
};

Result<void> check_point_count(const std::vector<std::vector<Point>>& lists) {
    std::size_t count = 0;
    for (const auto& list : lists) {
        count += list.size();
    }
    if (count > kMaxGraphicPoints) {
        return std::unexpected(
            graphic_error(fmt::format("has {} points; at most {}", count, kMaxGraphicPoints)));
    }
    return {};
}

struct GraphicBox {
    double margin;
    double width;
    double height;
};

// Works in two passes, since the scale depends on the bounds of all strokes: the first smooths and
// measures, the second writes the paths. smoothed keeps one entry per stroke, empty strokes
// included, so both lists share an index.
Result<std::string> strokes_content(const SignatureGraphic::Strokes& graphic,
                                    const GraphicBox& box) {
    // Comes before the smoothing, so an oversized drawing costs no curve work.
    FOLIONIX_TRY_VOID(check_point_count(graphic.strokes));
    std::vector<std::vector<annot::CurveSegment>> smoothed;
    Box bounds;
    for (const auto& stroke : graphic.strokes) {
        std::vector<annot::Point> points;
        for (const Point& p : stroke) {
            points.push_back({p.x, p.y});
            bounds.add(p.x, p.y);
        }
        smoothed.push_back(annot::smooth_stroke(points));
        for (const annot::CurveSegment& s : smoothed.back()) {
            // Control points can lie outside the drawn points. A Bézier curve stays within the
            // hull of its points, so counting them keeps the bulges inside the box.
            bounds.add(s.control1.x, s.control1.y);
            bounds.add(s.control2.x, s.control2.y);
        }
    }
    FOLIONIX_TRY_VOID(bounds.check());
    const double fit = std::min(box.width / bounds.width(), box.height / bounds.height());
    // The pen is a hundredth of a drawing unit wide, kept between 0.3 and 4. A 1 x 0.5 drawing in
    // a 120 x 40 box has a fit of min(120, 80) = 80, so the line is 0.8 wide.
    const double line_width = std::min(4.0, std::max(0.3, 0.01 * fit));
    // Half the line's width sticks out on each side of the path, so the path gets that much less
    // room. In the same example 119.2 x 39.2 remains, and the final scale is 78.4 rather than 80.
    const double inner_w = std::max(box.width - line_width, 0.0);
    const double inner_h = std::max(box.height - line_width, 0.0);
    DrawingPlacement place;
    place.min_x = bounds.min_x;
    place.min_y = bounds.min_y;
    place.scale = std::min(inner_w / bounds.width(), inner_h / bounds.height());
    // Centres with the true extent, not width(), so a dot or a level line lands in the middle. In
    // the example the drawing is 78.4 wide, which puts its left edge at (119.2 - 78.4) / 2 + 0.4 =
    // 20.8 plus the margin.
    place.offset_x =
        (inner_w - (bounds.max_x - bounds.min_x) * place.scale) / 2 + line_width / 2 + box.margin;
    place.offset_y =
        (inner_h - (bounds.max_y - bounds.min_y) * place.scale) / 2 + line_width / 2 + box.margin;
    // Black, with round caps and round joins; the caps also make the dots below possible.
    std::string out = fmt::format("q 0 G {} w 1 J 1 j\n", format_number(line_width));
    for (std::size_t i = 0; i < graphic.strokes.size(); ++i) {
        const auto& stroke = graphic.strokes[i];
        if (stroke.empty()) {
            continue;
        }
        const std::string first = point_text(place, stroke[0].x, stroke[0].y);
        out += first + " m\n";
        // With no curve to draw, the path gets a line back to its own start. A zero-length line
        // with round caps paints a dot, whereas a move alone paints nothing.
        if (smoothed[i].empty()) {
            out += first + " l\n";
        }
        for (const annot::CurveSegment& s : smoothed[i]) {
            out += fmt::format("{} {} {} c\n", point_text(place, s.control1.x, s.control1.y),
                               point_text(place, s.control2.x, s.control2.y),
                               point_text(place, s.end.x, s.end.y));
        }
        out += "S\n";
    }
    out += "Q\n";
    return out;
}

// Polygons with fewer than three points are left out of both the bounds and the path, so a stray
// point can't shrink or shift the rest.
Result<std::string> outlines_content(const SignatureGraphic::Outlines& graphic,
                                     const GraphicBox& box) {
    if (std::ranges::none_of(graphic.polygons, [](const auto& p) { return p.size() >= 3; })) {
        return std::unexpected(graphic_error("has no outline that encloses anything"));
    }
    FOLIONIX_TRY_VOID(check_point_count(graphic.polygons));
    Box bounds;
    for (const auto& polygon : graphic.polygons) {
        if (polygon.size() >= 3) {
            for (const Point& p : polygon) {
                bounds.add(p.x, p.y);
            }
        }
    }
    FOLIONIX_TRY_VOID(bounds.check());
    DrawingPlacement place;
    place.min_x = bounds.min_x;
    place.min_y = bounds.min_y;
    // Filled shapes have no pen width, so the whole box is available.
    place.scale = std::min(box.width / bounds.width(), box.height / bounds.height());
    place.offset_x = (box.width - (bounds.max_x - bounds.min_x) * place.scale) / 2 + box.margin;
    place.offset_y = (box.height - (bounds.max_y - bounds.min_y) * place.scale) / 2 + box.margin;
    std::string out = "q 0 g\n";
    for (const auto& polygon : graphic.polygons) {
        if (polygon.size() < 3) {
            continue;
        }
        out += point_text(place, polygon[0].x, polygon[0].y) + " m\n";
        for (std::size_t i = 1; i < polygon.size(); ++i) {
            out += point_text(place, polygon[i].x, polygon[i].y) + " l\n";
        }
        out += "h\n";
    }
    // One fill for all polygons together: the even-odd rule then leaves the inner outline of a
    // letter such as "o" open. Filling them one by one would paint it over.
    out += "f*\nQ\n";
    return out;
}

// Checks the picture, stores it (and its mask) and gives the content that draws it.
Result<std::pair<std::string, cos::ObjectId>> image_content(cos::Document& document,
                                                            const SignatureGraphic::Image& image,
                                                            const GraphicBox& box) {
    // Widened before multiplying; in 32 bits 65536 x 65536 would wrap to 0.
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide || pixels > kMaxImagePixels) {
        return std::unexpected(graphic_error(
            fmt::format("image is {} x {} pixels; at most {} per side and 16 megapixels",
                        image.width, image.height, kMaxImageSide)));
    }
    // The exact size is what keeps the loop below within the buffer, which it reads four bytes at
    // a time.
    if (!image.pixels || image.pixels->size() != 4 * pixels) {
        return std::unexpected(graphic_error("image's pixels don't match its size"));
    }
    Bytes rgb;
    Bytes alpha;
    rgb.reserve(3 * pixels);
    alpha.reserve(pixels);
    bool opaque = true;
    // PDF keeps colour and transparency in separate images, so the RGBA pixels are split into an
    // RGB buffer and an alpha buffer.
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = image.pixels->data() + 4 * i;
        rgb.insert(rgb.end(), p, p + 3);
        alpha.push_back(p[3]);
        opaque = opaque && p[3] == 255;
    }
    cos::Dictionary dict = image_xobject_dict(image.width, image.height, "DeviceRGB");
    // The mask is added first because the picture's dictionary has to name its object id. A
    // picture with every alpha at 255 gets no mask.
    if (!opaque) {
        const cos::ObjectId mask{add_object(document, cos::Object(cos::Stream::new_flate(
            image_xobject_dict(image.width, image.height, "DeviceGray"), alpha))), 0};
        dict.set("SMask", cos::Object(mask));
    }
    const cos::ObjectId picture{
        add_object(document, cos::Object(cos::Stream::new_flate(std::move(dict), rgb))), 0};
    // The smaller ratio keeps the proportions. A 200 x 100 picture in a 108 x 48 box gets
    // min(0.54, 0.48) = 0.48, so it is drawn 96 x 48 and moved right by (108 - 96) / 2 = 6 plus
    // the margin.
    const double scale = std::min(box.width / std::max<double>(image.width, kTiny),
                                  box.height / std::max<double>(image.height, kTiny));
    const double dw = scale * image.width;
    const double dh = scale * image.height;
    const double x = (box.width - dw) / 2 + box.margin;
    const double y = (box.height - dh) / 2 + box.margin;
    // An image fills the unit square, so the matrix carries the drawn size as its scale and the
    // lower left corner as its offset.
    return std::pair{fmt::format("q {} 0 0 {} {} {} cm /Im1 Do Q\n", format_number(dw),
                                 format_number(dh), format_number(x), format_number(y)),
                     picture};
}

// Tm sets an absolute position, so a line doesn't depend on the one before it. The result is valid
// only between BT and ET, which build_appearance writes.
std::string text_line(double size, double x, double y, std::string_view text) {
    return fmt::format("/Helv {} Tf 1 0 0 1 {} {} Tm {} Tj\n", format_number(size),
                       format_number(x), format_number(y),
                       fonts::pdf_literal_string(fonts::winansi_text(text)));
}

// Uses the same wrapping call as the final drawing, so the height tested while shrinking is the
// height drawn.
std::size_t wrapped_count(const std::vector<std::string>& lines, double size, double width) {
    std::size_t count = 0;
    for (const std::string& line : lines) {
        count += fonts::wrap_text_helvetica(line, size, width).size();
    }
    return count;
}

// Helvetica is a standard font and is named without being embedded. Its encoding has to stay
// WinAnsi, since text_line writes the strings in it. Im1 exists only when there is a picture.
cos::Stream form_xobject(double w, double h, std::optional<cos::ObjectId> picture,
                         const std::string& content) {
    cos::Dictionary font;
    font.set("Type", cos::Object::name("Font"));
    font.set("Subtype", cos::Object::name("Type1"));
    font.set("BaseFont", cos::Object::name("Helvetica"));
    font.set("Encoding", cos::Object::name("WinAnsiEncoding"));
    cos::Dictionary fonts;
    fonts.set("Helv", cos::Object(std::move(font)));
    cos::Dictionary resources;
    resources.set("Font", cos::Object(std::move(fonts)));
    if (picture) {
        cos::Dictionary xobjects;
        xobjects.set("Im1", cos::Object(*picture));
        resources.set("XObject", cos::Object(std::move(xobjects)));
    }
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("XObject"));
    dict.set("Subtype", cos::Object::name("Form"));
    dict.set("BBox", cos::Object(cos::Array{cos::Object(0.0), cos::Object(0.0), cos::Object(w),
                                            cos::Object(h)}));
    dict.set("Resources", cos::Object(std::move(resources)));
    return cos::Stream::new_flate(std::move(dict), as_bytes(content));
}

}  // namespace

// The document changes only when a picture is stored. That happens after the texts have passed,
// and no later step returns an error, so a refused signature leaves no image objects behind.
Result<cos::Stream> build_appearance(cos::Document& document, const std::array<double, 4>& rect,
                                     const AppearanceTexts& texts, const x509::Certificate& signer,
                                     const AppearanceOptions& options) {
    // Expects the corners in rising order: a reversed side such as 100 to 50 counts as 0, and so
    // does NaN.
    const auto extent = [](double from, double to) {
        const double d = to - from;
        return std::isnan(d) ? 0.0 : std::max(d, 0.0);
    };
    const double w = extent(rect[0], rect[2]);
    const double h = extent(rect[1], rect[3]);
    // A side of one unit or less gives an empty form, before the texts or the graphic are looked
    // at.
    if (w <= 1 || h <= 1) {
        return form_xobject(w, h, std::nullopt, "");
    }
    // The padding is 6% of the height, from 1 to 6 units: 3 for a height of 50, and 6 from a
    // height of 100 upwards.
    const double p = std::min(6.0, std::max(1.0, 0.06 * h));
    const std::string distinguished_name = signer.subject.to_string();
    FOLIONIX_TRY_VOID(check_texts(texts, distinguished_name, options));
    const std::vector<std::string> lines = detail_lines(texts, distinguished_name, options);
    const std::size_t n = lines.size();

    const bool graphic = options.graphic.has_value();
    // The halves are used for a graphic with details, or for the large name when there is no
    // graphic. A graphic without details, or details without name and graphic, get the full width.
    const bool split = (graphic && n > 0) || (!graphic && options.show_name);
    const double left_width = split ? w / 2 : w;
    const double text_x = split ? w / 2 + p : p;
    // For 200 x 50 with padding 3, a split starts the text at 103 and leaves 200 - 103 - 3 = 94
    // for it; the graphic's box is 94 x 44. The floor of 1 keeps the wrapping width positive.
    const double text_width = split ? std::max(w - (w / 2 + p) - p, 1.0) : std::max(w - 2 * p, 1.0);
    const GraphicBox box{p, std::max(left_width - 2 * p, 0.0), std::max(h - 2 * p, 0.0)};

    std::string content;
    std::optional<cos::ObjectId> picture;
    if (graphic) {
        const auto& shape = options.graphic->shape;
        if (const auto* strokes = std::get_if<SignatureGraphic::Strokes>(&shape)) {
            content += FOLIONIX_TRY(strokes_content(*strokes, box));
        } else if (const auto* outlines = std::get_if<SignatureGraphic::Outlines>(&shape)) {
            content += FOLIONIX_TRY(outlines_content(*outlines, box));
        } else {
            // Image is the only alternative left here; one added to the variant needs its own
            // branch, or std::get throws.
            auto [drawn, image] = FOLIONIX_TRY(
                image_content(document, std::get<SignatureGraphic::Image>(shape), box));
            content += drawn;
            picture = image;
        }
    }
    // Text starts after the graphic because paths and images may not be drawn inside a text
    // object.
    content += "BT\n0 g\n";
    if (!graphic && options.show_name) {
        // Width grows in proportion to the size, so the width at size 1 gives the fitting size by
        // division. A name 5 wide with 94 available gives 18.8, which stays under 0.4 * 50 = 20
        // and under 36. Below size 4 the name wraps instead of shrinking.
        const double name_width = fonts::helvetica_text_width(texts.signer_name, 1);
        const double available = std::max(w / 2 - 2 * p, 1.0);
        const double size =
            std::max(4.0, std::min({available / std::max(name_width, 0.01), 0.4 * h, 36.0}));
        const std::vector<std::string> name_lines =
            fonts::wrap_text_helvetica(texts.signer_name, size, available);
        // Centres the block of lines and steps down from its top to the first baseline. One line
        // at size 18.8 in a height of 50 gives (20.68 + 50) / 2 - 15.98 = 19.36.
        double y = (static_cast<double>(name_lines.size()) * 1.1 * size + h) / 2 - 0.85 * size;
        for (const std::string& line : name_lines) {
            content += text_line(size, p, y, line);
            y -= 1.1 * size;
        }
    }
    // Starts at the size where the unwrapped lines fill the whole height: four lines in 50 give 50
    // / 4.6 = 10.87. Counting at least one line avoids a division by zero.
    double size = std::min(h / (static_cast<double>(std::max<std::size_t>(n, 1)) * kLineHeight),
                           kMaxDetailSize);
    std::size_t count = wrapped_count(lines, size, text_width);
    // A date broken across lines misreads (the zone alone under the time): the details shrink
    // until it fits on one line, as far as the smallest size goes.
    const auto date_breaks = [&](double at) {
        return options.show_date && fonts::wrap_text_helvetica(lines.back(), at, text_width).size() > 1;
    };
    // Each step takes off a tenth and wraps again, since smaller text may need fewer lines. Five
    // lines at 10.87 need 62.5 of the 44 available; if they stay five, four steps reach 7.13 and
    // 41. The loop ends at size 3 or just below even if the text still doesn't fit.
    while (size > 3 && (h - 2 * p < static_cast<double>(count) * size * kLineHeight || date_breaks(size))) {
        size *= 0.9;
        count = wrapped_count(lines, size, text_width);
    }
    // The first baseline lies 0.9 of the size under the top padding, which leaves room for the
    // capitals.
    double y = (h - p) - 0.9 * size;
    for (const std::string& line : lines) {
        for (const std::string& piece : fonts::wrap_text_helvetica(line, size, text_width)) {
            content += text_line(size, text_x, y, piece);
            y -= kLineHeight * size;
        }
    }
    content += "ET\n";
    return form_xobject(w, h, picture, content);
}

}  // namespace folionix::sign::pdf
