/*
 * Replays path operators one at a time and collects the axis-aligned boxes and horizontal rules
 * they paint. ShapeScan maps points through the matrix in force when they are drawn and gathers
 * them into subpaths, while rectangles from re wait in a separate list. Nothing is reported until
 * a painting operator turns both into boxes and lines, and n discards them instead. For a page,
 * the decoded content streams are joined, parsed and fed through in order, because the matrix, the
 * current point and the open path carry over from one operation to the next.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "forms/detect/page_shapes.hpp"
#include "forms/detection.hpp"
#include "geom/matrix.hpp"
#include "pages/page.hpp"

namespace folionix::forms {

namespace {

using Box = std::array<double, 4>;

// A subpath holds this many points at most; longer ones can't be a box and only give rules.
constexpr std::size_t kMaxSubpathPoints = 17;
// Index into a subpath's flags: the outline can't be a box, though its flat segments still count
// as rules.
constexpr std::size_t kIrregular = 0;
// Index into a subpath's flags: an operator closed the outline. Without it, a stroked outline must
// end on its starting point to count as a box.
constexpr std::size_t kClosed = 1;
// Coordinates this close are the same point.
constexpr double kSame = 1e-6;
// A segment this flat and longer than this is a rule.
constexpr double kRuleSlope = 0.5;
// Compared strictly and after mapping by the matrix, so a segment exactly 1 long gives no rule.
constexpr double kRuleMinLength = 1;
// A painted rectangle lower than this and wider than kRuleMinLength is drawn as a rule.
constexpr double kRuleMaxHeight = 1.5;

// The last `count` operands as numbers, or none when there are fewer or one is not a number.
template <std::size_t count>
std::optional<std::array<double, count>> last_numbers(const std::vector<cos::Object>& operands) {
    // Surplus leading operands are ignored: for a count of 2, the operands 9 1 2 give 1 and 2.
    if (operands.size() < count)
        return std::nullopt;
    std::array<double, count> out{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> value = operands[operands.size() - count + i].as_number();
        if (!value)
            return std::nullopt;
        out[i] = *value;
    }
    return out;
}

// Coordinates can overflow when mapped, and a NaN would slip through min and max unnoticed, so
// as_box tests every point with this before comparing any.
bool is_finite(const std::pair<double, double>& p) {
    return std::isfinite(p.first) && std::isfinite(p.second);
}

bool same_point(const std::pair<double, double>& a, const std::pair<double, double>& b) {
    return std::abs(a.first - b.first) < kSame && std::abs(a.second - b.second) < kSame;
}

// A point between its neighbours on one horizontal or vertical line adds nothing to a shape.
bool between(double value, double a, double b) {
    return value >= std::min(a, b) - kSame && value <= std::max(a, b) + kSame;
}
bool redundant(const std::pair<double, double>& prev, const std::pair<double, double>& p,
               const std::pair<double, double>& next) {
    // All three points must share the row and p must lie between the other two. With neighbours
    // (0,0) and (10,0), the point (5,0) is redundant but (12,0) is a spike that changes the
    // outline and stays.
    const bool on_row = std::abs(p.second - prev.second) < kSame &&
                        std::abs(p.second - next.second) < kSame &&
                        between(p.first, prev.first, next.first);
    const bool on_column = std::abs(p.first - prev.first) < kSame &&
                           std::abs(p.first - next.first) < kSame &&
                           between(p.second, prev.second, next.second);
    return on_row || on_column;
}

// Treats the points as a ring, so the first and last are neighbours too. Stopping at four keeps a
// finished rectangle intact: (0,0) (5,0) (10,0) (10,4) (0,4) loses (5,0) and leaves its corners.
void drop_redundant_points(std::vector<std::pair<double, double>>& points) {
    bool removed = true;
    while (removed && points.size() > 4) {
        removed = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& prev = points[(i + points.size() - 1) % points.size()];
            const auto& next = points[(i + 1) % points.size()];
            if (redundant(prev, points[i], next)) {
                // The erase invalidates prev and next and gives the remaining points new
                // neighbours, so the scan breaks off and starts again. Outlines are capped at
                // kMaxSubpathPoints, which keeps the repeated passes cheap.
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
}

// Four corners joined by edges that turn between horizontal and vertical at every corner.
std::optional<Box> axis_rectangle(const std::vector<std::pair<double, double>>& points) {
    if (points.size() != 4)
        return std::nullopt;
    int previous = -1;  // 0 horizontal, 1 vertical
    int first = -1;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % 4];
        const bool flat = std::abs(b.second - a.second) < kSame;
        const bool upright = std::abs(b.first - a.first) < kSame;
        // Both true means an edge of no length, both false a slanted one; neither belongs to a
        // rectangle.
        if (flat == upright)
            return std::nullopt;
        const int direction = flat ? 0 : 1;
        if (direction == previous)
            return std::nullopt;
        if (i == 0)
            first = direction;
        previous = direction;
    }
    // The fourth edge meets the first at the starting corner, the one pair the loop doesn't
    // compare.
    if (previous == first)
        return std::nullopt;
    // The outline may start at any corner and run either way round, so the extremes are taken over
    // all points.
    Box box{points[0].first, points[0].second, points[0].first, points[0].second};
    for (const auto& p : points) {
        box[0] = std::min(box[0], p.first);
        box[1] = std::min(box[1], p.second);
        box[2] = std::max(box[2], p.first);
        box[3] = std::max(box[3], p.second);
    }
    return box;
}

// Feed operations to run in content order, then call take once. Like the PDF graphics state, q and
// Q cover the matrix but not the path under construction.
class ShapeScan {
  public:
    void run(const content::Operation& operation) {
        const std::string_view op = operation.op;
        const std::vector<cos::Object>& operands = operation.operands;
        if (op == "q") {
            saved_.push_back(matrix_);
        } else if (op == "Q") {
            // A Q without a matching q leaves the matrix as it is.
            if (!saved_.empty()) {
                matrix_ = saved_.back();
                saved_.pop_back();
            }
        } else if (op == "cm") {
            const std::span<const cos::Object> all(operands);
            if (all.size() >= 6) {
                // The new matrix goes first in the product, so coordinates pass through it before
                // the matrix that was already in force. A cm with too few or unusable operands
                // changes nothing.
                if (const std::optional<geom::Matrix> m = content::operands_matrix(all.last(6)))
                    matrix_ = geom::Matrix::concat(*m, matrix_);
            }
        } else if (op == "m") {
            finish_subpath(subpath_, finished_);
            // An m with bad operands leaves no current point, so following l operators are ignored
            // until some operator sets one again.
            current_.reset();
            if (const auto xy = last_numbers<2>(operands)) {
                current_ = map(xy->at(0), xy->at(1));
                subpath_.points.push_back(*current_);
            }
        } else if (op == "l") {
            line_to(operands);
        } else if (op == "c") {
            // A curve rules out a box, but the current point still moves to the curve's end so
            // that later straight segments can give rules.
            subpath_.flags[kIrregular] = 1;
            if (const auto n = last_numbers<6>(operands))
                current_ = map(n->at(4), n->at(5));
        } else if (op == "v" || op == "y") {
            // Both forms take four numbers, and the last two are the end point.
            subpath_.flags[kIrregular] = 1;
            if (const auto n = last_numbers<4>(operands))
                current_ = map(n->at(2), n->at(3));
        } else if (op == "h") {
            close_subpath();
        } else if (op == "re") {
            rectangle(operands);
        } else if (op == "n") {
            // The path ends unpainted, as is usual after setting a clip, so its rectangles and
            // subpaths must not leak into the next painting operator.
            pending_.clear();
            finished_.clear();
            subpath_ = SubpathShape{};
            current_.reset();
        } else if (op == "S" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*") {
            // Of these operators only S doesn't fill. Filling closes open subpaths implicitly,
            // which as_box takes into account.
            paint(op != "S");
        } else if (op == "s" || op == "b" || op == "b*") {
            // These three close the subpath before painting, so an outline with three drawn sides
            // can still be a box.
            subpath_.flags[kClosed] = 1;
            paint(op != "s");
        }
    }

    PageShapes take() { return std::move(shapes_); }

  private:
    // Points are mapped as they are drawn, so a later change of matrix doesn't move a path already
    // under construction.
    std::pair<double, double> map(double x, double y) const {
        const geom::Point p = matrix_.transform_point({x, y});
        return {p.x, p.y};
    }

    void close_subpath() {
        // The closing edge is only flagged: it adds no point and no rule. The current point
        // returns to the start, where any further segment begins.
        subpath_.flags[kClosed] = 1;
        if (!subpath_.points.empty())
            current_ = subpath_.points.front();
    }

    void line_to(const std::vector<cos::Object>& operands) {
        const auto xy = last_numbers<2>(operands);
        if (!xy || !current_)
            return;
        const std::pair<double, double> from = *current_;
        const std::pair<double, double> to = map(xy->at(0), xy->at(1));
        // Drawing on after closing makes a shape that is no longer one outline.
        if (subpath_.flags[kClosed] != 0)
            subpath_.flags[kIrregular] = 1;
        if (subpath_.flags[kIrregular] == 0) {
            if (subpath_.points.size() < kMaxSubpathPoints) {
                // A subpath without points takes the current point as its start.
                if (subpath_.points.empty())
                    subpath_.points.push_back(from);
                subpath_.points.push_back(to);
            } else {
                // Too many points for a box; from here on the segments only give rules.
                subpath_.flags[kIrregular] = 1;
            }
        }
        // Runs for irregular subpaths too. The rule is levelled to the height of the segment's
        // start: (50,100) to (20,100.3) gives 20 100 50 100.
        if (std::abs(to.second - from.second) < kRuleSlope &&
            std::abs(to.first - from.first) > kRuleMinLength) {
            subpath_.rules.push_back({std::min(from.first, to.first), from.second,
                                      std::max(from.first, to.first), from.second});
        }
        current_ = to;
    }

    void rectangle(const std::vector<cos::Object>& operands) {
        // A new rectangle ends the open subpath even when its own operands turn out to be
        // unusable.
        finish_subpath(subpath_, finished_);
        const auto n = last_numbers<4>(operands);
        if (!n)
            return;
        const auto [x, y, w, h] = *n;
        // Width and height may be negative: x 10 with width -4 spans 6 to 10.
        const geom::Rect mapped = matrix_.transform_rect(
            {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)});
        pending_.push_back({mapped.x0, mapped.y0, mapped.x1, mapped.y1});
        // Drawing may go on from the rectangle's origin. That continuation is marked irregular so
        // it can't become a second box, but its flat segments can still give rules.
        current_ = map(x, y);
        subpath_.points.push_back(*current_);
        subpath_.flags[kIrregular] = 1;
    }

    void paint(bool filled) {
        finish_subpath(subpath_, finished_);
        std::vector<std::array<double, 4>> rules;
        for (SubpathShape& shape : finished_) {
            // Outlines that are boxes join the re rectangles and face the same height test. Their
            // segments are left out of the rules, or every drawn box would also report its edges
            // as lines.
            if (const std::optional<Box> box = as_box(shape, filled)) {
                pending_.push_back(*box);
            } else {
                rules.insert(rules.end(), shape.rules.begin(), shape.rules.end());
            }
        }
        for (const Box& r : pending_) {
            // A rectangle 100 wide from y 50 to 50.8 becomes a line at 50.4; one 1.5 high stays a
            // box.
            if (r[3] - r[1] < kRuleMaxHeight && r[2] - r[0] > kRuleMinLength) {
                const double middle = (r[1] + r[3]) / 2;
                shapes_.lines.push_back({r[0], middle, r[2], middle});
            } else {
                shapes_.boxes.push_back(r);
            }
        }
        shapes_.lines.insert(shapes_.lines.end(), rules.begin(), rules.end());
        pending_.clear();
        finished_.clear();
        current_.reset();
    }

    // The subpath's outline as an axis-aligned box, when it is one.
    static std::optional<Box> as_box(SubpathShape& shape, bool filled) {
        if (shape.flags[kIrregular] != 0)
            return std::nullopt;
        std::vector<std::pair<double, double>>& points = shape.points;
        if (!std::all_of(points.begin(), points.end(), is_finite))
            return std::nullopt;
        bool closed_by_points = false;
        // A repeated starting point closes the outline as well as h does. It is removed because
        // axis_rectangle wants exactly four corners.
        if (points.size() > 1 && same_point(points.front(), points.back())) {
            closed_by_points = true;
            points.pop_back();
        }
        // Stroking an open outline leaves one side undrawn, so it isn't a box; filling the same
        // outline paints the whole area.
        if (shape.flags[kClosed] == 0 && !filled && !closed_by_points)
            return std::nullopt;
        drop_redundant_points(points);
        return axis_rectangle(points);
    }

    geom::Matrix matrix_;
    std::vector<geom::Matrix> saved_;
    // In mapped coordinates; empty when there is no point to draw from.
    std::optional<std::pair<double, double>> current_;
    SubpathShape subpath_;
    std::vector<SubpathShape> finished_;
    // Boxes waiting for the operator that paints or drops them.
    std::vector<Box> pending_;
    PageShapes shapes_;
};

// The page's content streams, each followed by a line feed, within one decoding budget.
cos::Bytes page_content(const cos::Document& document, const cos::Dictionary& page) {
    cos::Bytes bytes;
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr)
        return bytes;
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> items;
    if (resolved->as_stream() != nullptr) {
        // The unresolved object is kept, since the loop below resolves every item itself.
        items.push_back(*contents);
    } else if (const cos::Array* array = resolved->as_array()) {
        items = *array;
    }
    std::uint64_t budget = kContentShapesDecodeBudget;
    for (const cos::Object& item : items) {
        const cos::SharedObject object = document.resolve(item);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            continue;
        if (budget > 0) {
            if (auto decoded = stream->decode(budget)) {
                // Clamped so the unsigned budget can't wrap. Once it is spent, later streams add
                // just their line feed.
                budget -= std::min<std::uint64_t>(budget, decoded->size());
                bytes.insert(bytes.end(), decoded->begin(), decoded->end());
            }
        }
        // Keeps the last token of one stream from running into the first of the next; a stream
        // that fails to decode gets one too.
        bytes.push_back('\n');
    }
    return bytes;
}

}  // namespace

PageShapes shapes_from_operations(std::span<const content::Operation> operations) {
    ShapeScan scan;
    for (const content::Operation& operation : operations)
        scan.run(operation);
    return scan.take();
}

PageShapes find_content_shapes(const cos::Document& document, std::size_t page_index) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    // An index past the last page gives no shapes rather than an error.
    if (page_index >= pages.size())
        return {};
    return find_content_shapes(document, pages[page_index]);
}

PageShapes find_content_shapes(const cos::Document& document, const pages::Page& page) {
    const cos::Bytes bytes = page_content(document, page.dict);
    if (bytes.empty())
        return {};
    const content::ParsedContent parsed = content::parse(bytes);
    return shapes_from_operations(parsed.operations);
}

}  // namespace folionix::forms
