#include "engine/office/page_figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>

#include "codec/encode.hpp"
#include "engine/office/export_office.hpp"
#include "engine/office/paragraph_lines.hpp"
#include "engine/office/picture_grids.hpp"
#include "engine/office/ruled_tables.hpp"
#include "engine/office/table_detection.hpp"
#include "render/page_job.hpp"

namespace folionix::engine::office {
namespace {

struct Box {
    double x0, y0, x1, y1;
    std::size_t paths = 1;  // painted paths it holds
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// Paths this close belong to one drawing: the strokes of an arrow, a grid's lines.
constexpr double kJoin = 4;
// A drawing smaller than this either way is a rule, a bar or an ornament of the text.
constexpr double kSmallest = 24;
// A picture this much of whose box a figure covers is part of that figure.
constexpr double kInsideFigure = 0.5;
// JPEG quality of a figure drawn from photos, as a camera's own files are.
constexpr std::uint8_t kPhotoQuality = 85;
// Past this many painted paths a page's drawings are not grouped, which costs their square.
constexpr std::size_t kMostPaths = 4000;

bool near(const Box& a, const Box& b) {
    return a.x0 - kJoin <= b.x1 && b.x0 - kJoin <= a.x1 && a.y0 - kJoin <= b.y1 && b.y0 - kJoin <= a.y1;
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
            a.paths + b.paths};
}

// The boxes of the paths that are linked by nearness, each group taken whole: one look at each
// pair, so that the grouping below starts from few boxes.
std::vector<Box> linked(const std::vector<Box>& boxes) {
    std::vector<std::size_t> parent(boxes.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (near(boxes[i], boxes[j])) parent[root(j)] = root(i);
    std::vector<std::optional<Box>> groups(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto& group = groups[root(i)];
        group = group ? joined(*group, boxes[i]) : boxes[i];
    }
    std::vector<Box> out;
    for (const auto& group : groups)
        if (group) out.push_back(*group);
    return out;
}

// The groups joined while any two of them lie near each other (a group's box may reach a
// drawing none of its paths is near).
std::vector<Box> grouped(std::vector<Box> boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (!near(boxes[i], boxes[j])) {
                    ++j;
                    continue;
                }
                boxes[i] = joined(boxes[i], boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    return boxes;
}

bool meets_widget(const Box& box, std::span<const std::array<double, 4>> widgets) {
    return std::ranges::any_of(widgets, [&](const std::array<double, 4>& w) {
        return box.x0 < w[2] && w[0] < box.x1 && box.y0 < w[3] && w[1] < box.y1;
    });
}

bool centre_inside(const TextRun& run, const Box& box) {
    const double x = (run.x0 + run.x1) / 2, y = (run.y0 + run.y1) / 2;
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// A drawing of fewer paths (a frame, a field's box, a few buttons) has no labels around it: a
// plot draws its axes, ticks, grid and curves.
constexpr std::size_t kLabelledPaths = 5;
// A plot drawn in fewer paths (its bars one path, its ticks another) is known by the labels
// along its sides: its tick figures and categories, at least this many.
constexpr std::size_t kPlotLabels = 3;

// A path this small either way is a rule or a line along an axis, which a table or a frame
// draws too; a shape has extent both ways.
constexpr double kThinnest = 1;
// Shapes that hold no text and cover this share of a drawing make it a figure (hatching, bars,
// a plot's curves); a column's few small marks beside its text (a rating's squares) do not.
constexpr double kDrawnShare = 0.25;

// The area of the drawing `box` that its shapes holding no text cover, overlaps counted again.
double area_without_text(const Box& box, std::span<const Box> paths,
                         const std::vector<TextRun>& runs) {
    double area = 0;
    for (const Box& p : paths) {
        if (p.width() < kThinnest || p.height() < kThinnest) continue;
        if (p.x0 < box.x0 || p.x1 > box.x1 || p.y0 < box.y0 || p.y1 > box.y1) continue;
        if (std::ranges::none_of(runs, [&](const TextRun& run) { return centre_inside(run, p); }))
            area += p.width() * p.height();
    }
    return area;
}

// A node's box holds its label alone: it is at most this many times as tall as the label's
// line, and smaller than half the drawing around it.
constexpr double kNodeHeight = 2.5;

// Whether the line `line` of the drawing `box` sits in a box of its own among the drawing's
// shapes, as a diagram's node sits (a white box framed over a hatched zone).
bool boxed_label(const Box& line, const Box& box, std::span<const Box> paths) {
    return std::ranges::any_of(paths, [&](const Box& p) {
        return p.x0 <= line.x0 && p.x1 >= line.x1 && p.y0 <= line.y0 && p.y1 >= line.y1 &&
               p.height() <= kNodeHeight * line.height() &&
               p.width() * p.height() < 0.5 * box.width() * box.height();
    });
}

// The stretches of text of the run, parted where it has a gap far wider than a word space (tick
// figures set along an axis on one line): (x0, y0, x1, y1) each.
std::vector<Box> stretches(const TextRun& run) {
    std::vector<Box> out;
    double from = run.x0;
    for (const TextRun::WideGap& gap : run.wide_gaps) {
        out.push_back(Box{from, run.y0, gap.from, run.y1});
        from = gap.to;
    }
    out.push_back(Box{from, run.y0, run.x1, run.y1});
    return out;
}

// The pieces of one line's text that run on without a gap wider than a type size between them.
std::vector<Box> runs_of_text(std::vector<Box> pieces, double size) {
    std::ranges::sort(pieces, {}, &Box::x0);
    std::vector<Box> out;
    for (const Box& piece : pieces) {
        if (!out.empty() && piece.x0 - out.back().x1 <= size) out.back() = joined(out.back(), piece);
        else out.push_back(piece);
    }
    return out;
}

// A frame or a shaded box around a paragraph is not a figure: its text fills it, or runs in
// lines across most of it, where a figure's labels are short (tick figures set far apart along
// an axis are each a label). A drawing mostly of shapes that hold no text whose wide lines each
// sit in a node's box (a hatched zone under a boxed label wider than half the zone) is a
// figure whatever its labels' width.
bool holds_text(const Box& box, std::span<const Box> paths, const std::vector<TextRun>& runs) {
    double text = 0;
    struct Line {
        std::vector<Box> pieces;
        double size = 0;
    };
    std::map<std::uint32_t, Line> lines;  // extraction line -> its pieces
    std::vector<Box> wide;                // stretches of text across more than half the box
    std::uint32_t unnumbered = 0;
    for (const TextRun& run : runs) {
        if (!centre_inside(run, box)) continue;
        text += std::max(run.x1 - run.x0, 0.0) * std::max(run.y1 - run.y0, 0.0);
        // A run without a line of the extraction is a line of its own.
        Line& line = run.line != 0 ? lines[run.line] : lines[0xFFFFFFFFu - unnumbered++];
        for (const Box& piece : stretches(run)) line.pieces.push_back(piece);
        line.size = std::max(line.size, std::isfinite(run.font_size) ? run.font_size : 0.0);
    }
    if (text > 0.4 * box.width() * box.height()) return true;
    for (const auto& [number, line] : lines)
        for (const Box& stretch : runs_of_text(line.pieces, line.size))
            if (stretch.width() > 0.5 * box.width()) wide.push_back(stretch);
    if (wide.empty()) return false;
    const bool labels_in_nodes = std::ranges::all_of(
        wide, [&](const Box& line) { return boxed_label(line, box, paths); });
    return !labels_in_nodes ||
           area_without_text(box, paths, runs) < kDrawnShare * box.width() * box.height();
}

// A label set beside a drawing (a plot's tick figures and axis titles, which lie outside the
// paths of its frame) stands this many type sizes from it at most; a caption or the text
// before and after a figure stands further off.
constexpr double kLabelReach = 0.6;

// An axis title turned a quarter along a plot's side (its y axis's) stands a label's pad beyond
// the tick figures, which some plotting programs make an em or more, and may run past the
// plot's height: it lies this many type sizes off the drawing at most, its middle beside it.
constexpr double kTurnedLabelReach = 1.5;

// A label holds a few words: a figure, a symbol, an axis title. A line of text holds more.
constexpr std::size_t kLabelWords = 3;

// The most words between two wide gaps of the run (tick figures set far apart on one line).
std::size_t label_words(const TextRun& run) {
    std::size_t most = 0, start = 0;
    const std::string_view text = run.text;
    for (const TextRun::WideGap& gap : run.wide_gaps) {
        if (gap.at <= start || gap.at > text.size()) continue;
        most = std::max(most, word_count(text.substr(start, gap.at - start)));
        start = gap.at;
    }
    return std::max(most, word_count(text.substr(start)));
}

bool turned_a_quarter(const TextRun& run) {
    return std::abs(std::sin(run.angle * std::numbers::pi / 180)) > 0.99;
}

// Whether a line of a few words, `line` its extent, labels the drawing `box` from beside it: an
// upright line close to one of its sides and lying along it (a body line beside or under the
// drawing runs past it), or a line turned a quarter beside its left or right side, its middle
// within the drawing's height.
bool labels(const Box& box, const Box& line, const TextRun& run) {
    if (turned_a_quarter(run)) {
        const double reach = kTurnedLabelReach * run.font_size;
        const double middle = (line.y0 + line.y1) / 2;
        return line.x0 - box.x1 <= reach && box.x0 - line.x1 <= reach && middle >= box.y0 &&
               middle <= box.y1 && line.width() <= box.width() / 3;
    }
    const double reach = kLabelReach * run.font_size;
    const bool across = line.x0 >= box.x0 - reach && line.x1 <= box.x1 + reach;
    const bool along = line.y0 >= box.y0 - reach && line.y1 <= box.y1 + reach &&
                       line.width() <= box.width() / 3;
    const bool close = line.x0 - box.x1 <= reach && box.x0 - line.x1 <= reach &&
                       line.y0 - box.y1 <= reach && box.y0 - line.y1 <= reach;
    return close && (across || along);
}

// The box grown by the labels around it: text of a few words close to one of its sides whose
// whole line lies along that side (a body line beside or under the drawing runs past it, or
// holds more words), and the rest of a label set inside it (an exponent that sticks out).
// A plot's title is a line of a few words centred over it (within this share of its width),
// narrower than it.
constexpr std::size_t kTitleWords = 8;
constexpr double kTitleCentred = 0.1;

bool title_over(const Box& box, const Box& line) {
    const double middle = (line.x0 + line.x1) / 2, centre = (box.x0 + box.x1) / 2;
    return line.y0 >= box.y1 - (line.y1 - line.y0) && line.width() < box.width() &&
           std::abs(middle - centre) <= kTitleCentred * box.width();
}

// `taken`, when given, learns how many labels (pieces of lines between wide gaps) the box took.
Box with_labels(Box box, const std::vector<TextRun>& runs, std::size_t* taken = nullptr) {
    struct Line {
        Box extent;
        std::size_t words = 0;  // the most words of a piece
        bool inside = false;    // a piece of it lies inside the drawing (a label set in it)
        double size = 0;
    };
    std::map<std::uint32_t, Line> lines;  // by extraction line
    for (const TextRun& run : runs) {
        if (run.line == 0) continue;
        const Box b{run.x0, run.y0, run.x1, run.y1};
        auto [at, fresh] = lines.try_emplace(run.line, Line{b});
        Line& line = at->second;
        if (!fresh) line.extent = joined(line.extent, b);
        line.words = std::max(line.words, label_words(run));
        if (std::isfinite(run.font_size)) line.size = std::max(line.size, run.font_size);
    }
    std::vector<LineExtent> extents;
    for (const auto& [number, line] : lines) {
        const Box& e = line.extent;
        extents.push_back({{e.x0, e.y0, e.x1, e.y1}, line.size, line.words});
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const TextRun& run : runs)
            if (run.line != 0 && centre_inside(run, box)) lines.at(run.line).inside = true;
        for (const TextRun& run : runs) {
            if (run.line == 0 || centre_inside(run, box)) continue;
            const auto& [line, words, inside, size] = lines.at(run.line);
            if (words > kLabelWords && !inside && !(words <= kTitleWords && title_over(box, line)))
                continue;
            if (!labels(box, line, run)) continue;
            // The end of the paragraph just over the drawing, or the start of one under it.
            if (!inside && paragraph_line({{line.x0, line.y0, line.x1, line.y1}, size, words},
                                          {box.x0, box.y0, box.x1, box.y1}, extents, kLabelWords))
                continue;
            box = joined(box, line);
            grew = true;
            if (taken) *taken += 1 + run.wide_gaps.size();
        }
    }
    return box;
}

// The boxes of painted paths leave out the strokes' width, so that a line along a drawing's
// edge (a border, an axis) would be cut along its middle: the picture takes this much around.
constexpr double kStrokeReach = 1.5;

Box with_strokes(const Box& box, const PageInfo& page) {
    return {std::max(box.x0 - kStrokeReach, 0.0), std::max(box.y0 - kStrokeReach, 0.0),
            std::min<double>(box.x1 + kStrokeReach, page.width),
            std::min<double>(box.y1 + kStrokeReach, page.height),
            box.paths};
}

std::optional<PageImage> drawn(render::PdfContext& context, std::size_t page_index, const PageInfo& page,
                               const Box& box, bool photographic) {
    const double s = kFigureScale;
    const auto x = static_cast<std::uint32_t>(std::max(std::floor(box.x0 * s), 0.0));
    const auto y = static_cast<std::uint32_t>(std::max(std::floor((page.height - box.y1) * s), 0.0));
    const auto w = static_cast<std::uint32_t>(std::ceil(box.width() * s));
    const auto h = static_cast<std::uint32_t>(std::ceil(box.height() * s));
    if (w == 0 || h == 0) return std::nullopt;
    render::PageJob job = render::page_image_job(page_index, kFigureScale);
    job.area = render::Tile{x, y, w, h};
    const render::RenderResult result = context.render_page(job);
    if (result.error || result.width == 0 || result.height == 0 ||
        result.pixels.size() != static_cast<std::size_t>(result.width) * result.height)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(result.pixels.size() * 4);
    std::memcpy(bytes.data(), result.pixels.data(), bytes.size());
    auto file = photographic ? codec::encode_jpeg(result.width, result.height, bytes, kPhotoQuality, 72.0 * s)
                             : codec::encode_png(result.width, result.height, bytes, 72.0 * s);
    if (!file) return std::nullopt;
    PageImage image;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*file));
    image.format = photographic ? "jpg" : "png";
    image.x0 = x / s;
    image.x1 = (x + result.width) / s;
    image.y1 = page.height - y / s;
    image.y0 = image.y1 - result.height / s;
    image.width = image.x1 - image.x0;
    image.height = image.y1 - image.y0;
    return image;
}

// Past this share of its box covered by pictures a figure is mostly photos, which a JPEG holds
// in a fraction of a PNG's bytes.
constexpr double kPhotographic = 0.5;

double covered_share(const Box& box, std::span<const PageImage> pictures) {
    double covered = 0;
    for (const PageImage& p : pictures) {
        const double w = std::min(p.x1, box.x1) - std::max(p.x0, box.x0);
        const double h = std::min(p.y1, box.y1) - std::max(p.y0, box.y0);
        if (w > 0 && h > 0) covered += w * h;
    }
    const double area = box.width() * box.height();
    return area > 0 ? covered / area : 0;
}

bool mostly_inside(const Box& box, const Box& other) {
    const double w = std::min(other.x1, box.x1) - std::max(other.x0, box.x0);
    const double h = std::min(other.y1, box.y1) - std::max(other.y0, box.y0);
    return w > 0 && h > 0 && w * h > kInsideFigure * box.width() * box.height();
}

bool mostly_inside_any(const Box& box, std::span<const PageImage> figures) {
    return std::ranges::any_of(figures, [&](const PageImage& f) {
        return mostly_inside(box, Box{f.x0, f.y0, f.x1, f.y1});
    });
}

}  // namespace

std::vector<PageImage> page_figures(std::span<const std::array<double, 4>> painted,
                                    std::size_t page_index, const PageInfo& page,
                                    render::PdfContext& context, std::vector<TextRun>& runs,
                                    std::span<const PageImage> pictures,
                                    std::span<const std::array<double, 4>> widgets) {
    std::vector<PageImage> out;
    const auto add = [&](const Box& figure) {
        auto image = drawn(context, page_index, page, with_strokes(figure, page),
                           covered_share(figure, pictures) > kPhotographic);
        if (!image) return;
        std::erase_if(runs, [&](const TextRun& run) { return centre_inside(run, figure); });
        out.push_back(std::move(*image));
    };
    // A grid of pictures that a drawing (a plot around them) holds is in its figure; drawings
    // inside a grid (the mounts of its rows) are in the grid's.
    const auto draw_picture_grids = [&] {
        for (const auto& [x0, y0, x1, y1] : picture_grids(pictures)) {
            const Box grid{x0, y0, x1, y1};
            const Box figure = with_labels(grid, runs);
            if (meets_widget(figure, widgets) || mostly_inside_any(grid, out)) continue;
            std::erase_if(out, [&](const PageImage& f) {
                return mostly_inside(Box{f.x0, f.y0, f.x1, f.y1}, figure);
            });
            add(figure);
        }
    };
    if (painted.empty() || painted.size() > kMostPaths) {
        draw_picture_grids();
        return out;
    }
    std::vector<Box> boxes;
    const double page_area = page.width * page.height;
    for (const auto& d : painted) {
        const Box b{d[0], d[1], d[2], d[3]};
        // A page's or a column's background is not a drawing.
        if (!(b.width() * b.height() < 0.5 * page_area)) continue;
        // A widget's box, its button's ring or the frame a form draws around its controls.
        if (meets_widget(b, widgets)) continue;
        boxes.push_back(b);
    }
    std::vector<std::array<double, 4>> rects;
    rects.reserve(boxes.size());
    for (const Box& b : boxes) rects.push_back({b.x0, b.y0, b.x1, b.y1});
    for (const Box& paths : grouped(linked(boxes))) {
        if (paths.width() < kSmallest || paths.height() < kSmallest || holds_text(paths, boxes, runs))
            continue;
        // Its words are a table's, which the writers set as one.
        if (auto grid = ruled_table({paths.x0, paths.y0, paths.x1, paths.y1}, rects, runs)) {
            read_row_by_row(*grid, runs);
            continue;
        }
        std::size_t labels_taken = 0;
        const Box labelled = with_labels(paths, runs, &labels_taken);
        const Box figure =
            paths.paths >= kLabelledPaths || labels_taken >= kPlotLabels ? labelled : paths;
        if (meets_widget(figure, widgets)) continue;
        add(figure);
    }
    draw_picture_grids();
    return out;
}

void draw_composed_pictures(std::vector<PageImage>& pictures, std::size_t page_index,
                            const PageInfo& page, render::PdfContext& context) {
    for (PageImage& picture : pictures) {
        if (!picture.composed) continue;
        const Box box{picture.x0, picture.y0, picture.x1, picture.y1};
        auto image = drawn(context, page_index, page, box, picture.format == "jpg");
        if (!image) continue;  // its own file is the best left
        picture = std::move(*image);
    }
}

void drop_pictures_in_figures(std::vector<PageImage>& pictures,
                              const std::vector<PageImage>& figures) {
    const auto overlap = [](const PageImage& a, const PageImage& b) {
        const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
        const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        return w > 0 && h > 0 ? w * h : 0.0;
    };
    std::erase_if(pictures, [&](const PageImage& picture) {
        const double area = (picture.x1 - picture.x0) * (picture.y1 - picture.y0);
        return std::ranges::any_of(figures, [&](const PageImage& figure) {
            return overlap(picture, figure) > kInsideFigure * area;
        });
    });
}

}  // namespace folionix::engine::office
