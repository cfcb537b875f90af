/*
 * Finds the thin lines a page draws under or through a paragraph's words and redraws them where
 * those words now stand. A walk over the content's operations tracks the graphics state and
 * collects painted paths that could be such lines, then each candidate is matched to the old
 * characters by position and size. Changes are gathered as replacements keyed by operation index
 * and written back together at the end, so the indices stay valid while the candidates are
 * handled. Two read-only queries use the same walk and matching, one to learn whether such lines
 * exist, the other to list their boxes and colours.
 */
#include "edit/text/moved_underlines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "base/try.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paint_walk.hpp"
#include "edit/text/run_geometry.hpp"

namespace folionix::edit {
namespace {

// How thick a line under words may be, and how far it may reach past them, as parts of the
// font size.
constexpr double kMaxThickness = 0.15;
// At size 10 a line may be up to 1.5 thick and stick out up to 3 on either side.
constexpr double kMaxOverhang = 0.3;
// An underline lies between this far below the baseline and a little above it; a strike line's
// middle between the other two.
constexpr double kDescentBand = 0.4;
// At size 10 on a baseline of 700, an underline has to fit between 696 and 701.
constexpr double kAboveBaseline = 0.1;
// For the same characters, a strike line has its middle between 701.5 and 705.
constexpr double kStrikeLow = 0.15;
constexpr double kStrikeHigh = 0.5;

struct PageRect {
    double x0, y0, x1, y1;
};

// A subpath as built: its operations and its points on the page.
struct Subpath {
    // Indices into the page's operation list, by which the path is later replaced or shifted.
    std::vector<std::size_t> operations;
    std::vector<geom::Point> points;
    bool from_re = false;
    bool only_lines = true;  // m, l, h and re alone
};

// A subpath of the current clip, with the matrix in force when it was set, which is needed to turn
// a shift on the page into the subpath's own coordinates.
struct ClipPiece {
    Subpath subpath;
    geom::Matrix ctm;
};

// What q saves and Q restores. The clip is part of it, so pieces added inside a q/Q pair vanish
// with the Q.
struct GraphicsState {
    geom::Matrix ctm;
    double line_width = 1;
    std::vector<ClipPiece> clip;
    Rgb fill{};
    Rgb stroke{};
};

// A colour set by g, rg, k (or their stroking forms) or by sc/scn with one, three or four
// components, taken as grey, RGB or CMYK; none for a pattern or anything else.
std::optional<Rgb> colour_of(const content::Operation& op) {
    std::vector<double> v;
    for (const cos::Object& operand : op.operands) {
        const auto n = operand.as_number();
        // A pattern's name is no number, so it ends here and the caller keeps the colour it had.
        if (!n) return std::nullopt;
        v.push_back(*n);
    }
    const auto clamp = [](double c) { return std::clamp(c, 0.0, 1.0); };
    if (v.size() == 1) return Rgb{clamp(v[0]), clamp(v[0]), clamp(v[0])};
    if (v.size() == 3) return Rgb{clamp(v[0]), clamp(v[1]), clamp(v[2])};
    if (v.size() == 4) {
        // The black part scales what the other inks leave: 0 1 1 0.5 gives k = 0.5 and so red 0.5,
        // green 0, blue 0.
        const double k = 1 - clamp(v[3]);
        return Rgb{(1 - clamp(v[0])) * k, (1 - clamp(v[1])) * k, (1 - clamp(v[2])) * k};
    }
    return std::nullopt;
}

bool sets_fill(const std::string& o) {
    return o == "g" || o == "rg" || o == "k" || o == "sc" || o == "scn";
}

bool sets_stroke(const std::string& o) {
    return o == "G" || o == "RG" || o == "K" || o == "SC" || o == "SCN";
}

// Needs at least one point.
PageRect bounds_of(const std::vector<geom::Point>& points) {
    PageRect r{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const geom::Point& p : points)
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return r;
}

// The rectangle a lone subpath fills, when its points are the corners of one upright on the page.
std::optional<PageRect> upright_rectangle(const Subpath& path) {
    // Four points are the corners; a fifth is allowed for a path that draws back to its start
    // before closing.
    if (!path.only_lines || path.points.size() < 4 || path.points.size() > 5)
        return std::nullopt;
    const PageRect r = bounds_of(path.points);
    constexpr double kEps = 1e-3;
    const auto near = [&](double a, double b) { return std::abs(a - b) < kEps; };
    std::set<int> corners;
    for (const geom::Point& p : path.points) {
        const bool left = near(p.x, r.x0), right = near(p.x, r.x1);
        const bool low = near(p.y, r.y0), high = near(p.y, r.y1);
        if (!(left || right) || !(low || high))
            return std::nullopt;
        // Corners are numbered 0 to 3, one for right and two for high, so repeated points collapse
        // in the set. All four numbers must turn up: a shape flatter than the tolerance counts as
        // high everywhere, yields just 2 and 3, and is refused.
        corners.insert((right ? 1 : 0) + (high ? 2 : 0));
    }
    if (corners.size() != 4)
        return std::nullopt;
    return r;
}

enum class LineKind : std::uint8_t { Filled, Stroked };

// A painted path that may be a line drawn under words.
struct LineCandidate {
    LineKind kind;
    PageRect rect;                       // the painted area on the page
    double middle = 0;                   // a stroked line's height on the page
    std::vector<std::size_t> operations; // the path's construction
    geom::Matrix ctm;
    std::vector<ClipPiece> clip;
    Rgb colour{};  // the fill's, or a stroked line's stroke colour
};

// The line's characters: on one line of the paragraph, their middles within its extent, the
// line in their descent or strike band, no thicker than a part of their size, and not reaching
// far past them.
std::vector<std::size_t> characters_under(const LineCandidate& line, const CharacterMoves& moves) {
    // Hits are gathered in runs of consecutive characters on the same paragraph line, and the
    // longest run wins; on a tie the earlier one stays. This settles the case where a line lies
    // near two rows of text, such as in the descent of one and the strike band of the next.
    const PageRect& r = line.rect;
    std::vector<std::size_t> best;
    std::optional<std::size_t> best_line;
    std::vector<std::size_t> on_line;
    const auto take = [&]() {
        if (on_line.size() > best.size())
            best = on_line;
        on_line.clear();
    };
    for (std::size_t i = 0; i < moves.before.size(); ++i) {
        const PlacedCharacter& c = moves.before[i];
        // The middle decides, so a neighbour that the line merely touches at its edge isn't
        // counted. Characters without a positive size are skipped, since the limits below are
        // parts of it.
        const double mx = (c.x0 + c.x1) / 2;
        if (mx < r.x0 || mx > r.x1 || !(c.size > 0))
            continue;
        const double thickness = r.y1 - r.y0;
        const double centre = (r.y0 + r.y1) / 2;
        // An underline must lie wholly inside its band, whereas a strike line is judged by its
        // centre alone.
        const bool under = r.y1 <= c.baseline + kAboveBaseline * c.size &&
                           r.y0 >= c.baseline - kDescentBand * c.size;
        const bool through = centre >= c.baseline + kStrikeLow * c.size &&
                             centre <= c.baseline + kStrikeHigh * c.size;
        if (!(thickness > 0) || thickness > kMaxThickness * c.size || !(under || through))
            continue;
        // The run is closed before the first character of another line is added, so one run never
        // mixes lines.
        if (best_line && c.line != *best_line)
            take();
        best_line = c.line;
        on_line.push_back(i);
    }
    // The last run has no line change after it to close it.
    take();
    if (best.empty())
        return {};
    double x0 = moves.before[best.front()].x0, x1 = moves.before[best.front()].x1, size = 0;
    for (const std::size_t i : best) {
        x0 = std::min(x0, moves.before[i].x0);
        x1 = std::max(x1, moves.before[i].x1);
        size = std::max(size, moves.before[i].size);
    }
    // A line reaching far past its words is more likely a rule or a table border, so it is given
    // up as a whole. With words from 100 to 150 at size 10, it may run from 97 to 153 at most.
    if (r.x0 < x0 - kMaxOverhang * size || r.x1 > x1 + kMaxOverhang * size)
        return {};
    return best;
}

// Four decimals are kept, which bounds the length of the numbers written to the content.
cos::Object number(double v) { return cos::Object(std::round(v * 10000) / 10000); }

content::Operation point_op(std::string_view op, const geom::Matrix& to_user, double x, double y) {
    const geom::Point p = to_user.transform_point({x, y});
    return content::Operation::make(op, {number(p.x), number(p.y)});
}

// The construction of the line's pieces, in the path's own space.
std::vector<content::Operation> pieces_path(const LineCandidate& line,
                                            const std::vector<PageRect>& rects,
                                            const geom::Matrix& to_user) {
    std::vector<content::Operation> out;
    // Without rotation or skew a rectangle on the page is also one in the path's space and fits a
    // single re; otherwise its four corners must be drawn one by one.
    const bool upright = std::abs(line.ctm.b) < 1e-9 && std::abs(line.ctm.c) < 1e-9;
    for (const PageRect& r : rects) {
        if (line.kind == LineKind::Stroked) {
            // A stroked line is written as its centre line. Its thickness still comes from the
            // line width in force at the paint operator.
            const double middle = (r.y0 + r.y1) / 2;
            out.push_back(point_op("m", to_user, r.x0, middle));
            out.push_back(point_op("l", to_user, r.x1, middle));
        } else if (upright) {
            const geom::Point a = to_user.transform_point({r.x0, r.y0});
            const geom::Point b = to_user.transform_point({r.x1, r.y1});
            // A matrix that flips an axis swaps the corners, so the smaller coordinates and the
            // absolute differences give a positive width and height.
            out.push_back(content::Operation::make(
                "re", {number(std::min(a.x, b.x)), number(std::min(a.y, b.y)),
                       number(std::abs(b.x - a.x)), number(std::abs(b.y - a.y))}));
        } else {
            out.push_back(point_op("m", to_user, r.x0, r.y0));
            out.push_back(point_op("l", to_user, r.x1, r.y0));
            out.push_back(point_op("l", to_user, r.x1, r.y1));
            out.push_back(point_op("l", to_user, r.x0, r.y1));
            out.push_back(content::Operation::make("h", {}));
        }
    }
    return out;
}

// The operations of a subpath moved by a page-space offset.
void shift_subpath(const std::vector<content::Operation>& operations, const ClipPiece& piece,
                   double dx, double dy, OperationReplacements& out) {
    const auto inverse = invert_matrix(piece.ctm);
    if (!inverse)
        return;
    // An offset is a direction, not a point, so the inverse's translation is left out. Under a
    // scale of 2, a shift of 10 on the page becomes 5 here.
    const double ux = dx * inverse->a + dy * inverse->c;
    const double uy = dx * inverse->b + dy * inverse->d;
    for (const std::size_t index : piece.subpath.operations) {
        content::Operation op = operations[index];
        // Operands are taken as x y pairs, but the second pair of an re is its width and height,
        // which a shift must not change.
        for (std::size_t k = 0; k + 1 < op.operands.size() && (op.op != "re" || k == 0); k += 2) {
            const auto x = op.operands[k].as_number();
            const auto y = op.operands[k + 1].as_number();
            if (x && y) {
                op.operands[k] = number(*x + ux);
                op.operands[k + 1] = number(*y + uy);
            }
        }
        op.span = {};
        out[index] = {std::move(op)};
    }
}

// The small clip holes over a moving line (a producer's gap where a descender crosses it) go
// with the character they sit under.
void move_clip_holes(const std::vector<content::Operation>& operations, const LineCandidate& line,
                     const std::vector<std::size_t>& covered, const CharacterMoves& moves,
                     std::set<std::size_t>& moved, OperationReplacements& out) {
    const double size = moves.before[covered.front()].size;
    for (const ClipPiece& piece : line.clip) {
        // Several lines can be drawn under the same clip, so a hole is known by its first
        // operation and goes with the first line that claims it. Without this a later line could
        // overwrite its shift.
        if (!piece.subpath.only_lines || piece.subpath.points.empty() ||
            moved.contains(piece.subpath.operations.front()))
            continue;
        const PageRect h = bounds_of(piece.subpath.points);
        // A clip larger than a character in either direction is a general clip around the content,
        // not a gap for a descender, and stays.
        const bool small = h.x1 - h.x0 <= size && h.y1 - h.y0 <= size;
        const bool over = h.x0 < line.rect.x1 && h.x1 > line.rect.x0 && h.y0 < line.rect.y1 &&
                          h.y1 > line.rect.y0;
        if (!small || !over)
            continue;
        const double mx = (h.x0 + h.x1) / 2;
        std::optional<std::size_t> under;
        for (const std::size_t i : covered) {
            // The nearest character by horizontal middle owns the hole.
            const PlacedCharacter& c = moves.before[i];
            if (!under || std::abs((c.x0 + c.x1) / 2 - mx) <
                              std::abs((moves.before[*under].x0 + moves.before[*under].x1) / 2 - mx))
                under = i;
        }
        // A hole whose character was deleted has nowhere to go and is left in place.
        if (!under || !moves.to[*under])
            continue;
        const PlacedCharacter& was = moves.before[*under];
        const PlacedCharacter& now = moves.after[*moves.to[*under]];
        moved.insert(piece.subpath.operations.front());
        // The shift follows the character's left edge and baseline, so the gap keeps its position
        // relative to the glyph.
        shift_subpath(operations, piece, now.x0 - was.x0, now.baseline - was.baseline, out);
    }
}

// A line's new pieces, each keeping the line's reach past its characters' ends.
std::vector<PageRect> moved_rects(const LineCandidate& line, const std::vector<std::size_t>& covered,
                                  const std::vector<MovedPiece>& pieces, const CharacterMoves& moves) {
    double first_x = moves.before[covered.front()].x0, last_x = first_x;
    for (const std::size_t i : covered) {
        first_x = std::min(first_x, moves.before[i].x0);
        last_x = std::max(last_x, moves.before[i].x1);
    }
    std::vector<PageRect> out;
    for (const MovedPiece& piece : pieces) {
        const double dy = piece.new_baseline - piece.old_baseline;
        // A line from 99 to 152 under words from 100 to 150 sticks out by 1 and 2. A piece now at
        // 200 to 230 is therefore underlined from 199 to 232, and a wrapped line gets these ends
        // on each of its pieces.
        out.push_back({piece.new_x0 + (line.rect.x0 - first_x), line.rect.y0 + dy,
                       piece.new_x1 + (line.rect.x1 - last_x), line.rect.y1 + dy});
    }
    return out;
}

// Where an underline of the paragraph's old characters can lie, and how thick it can be.
struct Reach {
    PageRect area;
    double thickness = 0;
};

// Needs at least one old character. The area is the union of the characters' own limits and the
// thickness that of the largest size, which makes this a coarse first filter; characters_under
// then decides character by character.
Reach reach_of(const CharacterMoves& moves) {
    const PlacedCharacter& first = moves.before.front();
    Reach out{{first.x0, first.baseline, first.x1, first.baseline}, 0};
    for (const PlacedCharacter& c : moves.before) {
        out.area = {std::min(out.area.x0, c.x0 - kMaxOverhang * c.size),
                    std::min(out.area.y0, c.baseline - kDescentBand * c.size),
                    std::max(out.area.x1, c.x1 + kMaxOverhang * c.size),
                    std::max(out.area.y1, c.baseline + kStrikeHigh * c.size)};
        out.thickness = std::max(out.thickness, kMaxThickness * c.size);
    }
    return out;
}

// The painted paths of the content that may be lines under the paragraph's words: one upright
// filled rectangle or one horizontal stroked line, thin enough and within the paragraph's reach.
class LineWalk {
public:
    // The operations are held by reference and must outlive the walk.
    LineWalk(const std::vector<content::Operation>& operations, Reach reach)
        : operations_(operations), reach_(reach) {}

    // Pairs each candidate with the index of its paint operator, in content order. The results are
    // moved out, so a walk serves for one call.
    std::vector<std::pair<LineCandidate, std::size_t>> candidates() {
        for (std::size_t i = 0; i < operations_.size(); ++i)
            step(i);
        return std::move(found_);
    }

private:
    void step(std::size_t i) {
        const content::Operation& op = operations_[i];
        const std::string& o = op.op;
        if (o == "q") {
            saved_.push_back(state_);
        } else if (o == "Q") {
            // A Q without a matching q is ignored and the state stays as it is.
            if (!saved_.empty()) {
                state_ = std::move(saved_.back());
                saved_.pop_back();
            }
        } else if (o == "cm") {
            if (const auto v = finite_operands(op, 6))
                state_.ctm = geom::Matrix::concat({(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]},
                                                  state_.ctm);
        } else if (o == "w") {
            if (const auto v = finite_operands(op, 1))
                state_.line_width = (*v)[0];
        } else if (sets_fill(o) || sets_stroke(o)) {
            // An unreadable colour leaves the previous one in place.
            if (const auto colour = colour_of(op))
                (sets_fill(o) ? state_.fill : state_.stroke) = *colour;
        } else if (o == "m") {
            // Each m opens a new subpath, and paint turns down paths that have more than one.
            path_.emplace_back();
            add_points(i, 1);
        } else if (o == "l") {
            add_points(i, 1);
        } else if (o == "c" || o == "v" || o == "y") {
            add_points(i, o == "c" ? 3 : 2);
            if (!path_.empty())
                path_.back().only_lines = false;
        } else if (o == "h") {
            if (!path_.empty())
                path_.back().operations.push_back(i);
        } else if (o == "re") {
            add_rectangle(i);
        } else if (o == "W" || o == "W*") {
            // The clip takes effect at the next paint operator, so it is just noted here.
            clipping_ = true;
        } else if (is_paint(o)) {
            paint(i, o);
        }
    }

    // n paints nothing but ends the path, so it has to be handled as well: it is the usual end of
    // a clipping path.
    static bool is_paint(const std::string& o) {
        return o == "S" || o == "s" || o == "f" || o == "F" || o == "f*" || o == "B" ||
               o == "B*" || o == "b" || o == "b*" || o == "n";
    }

    void add_points(std::size_t i, std::size_t count) {
        const auto v = finite_operands(operations_[i], count * 2);
        // A segment without an m before it still gets a subpath to belong to.
        if (path_.empty())
            path_.emplace_back();
        Subpath& sub = path_.back();
        sub.operations.push_back(i);
        if (!v) {
            // Unreadable operands leave the points incomplete, so the subpath is barred from being
            // taken for a line or a clip hole.
            sub.only_lines = false;
            return;
        }
        for (std::size_t k = 0; k < count; ++k)
            sub.points.push_back(state_.ctm.transform_point({(*v)[2 * k], (*v)[2 * k + 1]}));
    }

    void add_rectangle(std::size_t i) {
        Subpath sub;
        sub.operations.push_back(i);
        sub.from_re = true;
        if (const auto v = finite_operands(operations_[i], 4)) {
            const double x = (*v)[0], y = (*v)[1], w = (*v)[2], h = (*v)[3];
            for (const geom::Point p : {geom::Point{x, y}, geom::Point{x + w, y},
                                        geom::Point{x + w, y + h}, geom::Point{x, y + h}})
                sub.points.push_back(state_.ctm.transform_point(p));
        } else {
            sub.only_lines = false;
        }
        path_.push_back(std::move(sub));
    }

    void paint(std::size_t i, const std::string& o) {
        // The path ends here whatever the operator, so it is taken out before any of the early
        // returns.
        std::vector<Subpath> path = std::move(path_);
        path_.clear();
        // A path that clips goes to the clip and is no candidate, even when its operator paints it
        // as well.
        if (clipping_) {
            clipping_ = false;
            for (Subpath& sub : path)
                state_.clip.push_back({std::move(sub), state_.ctm});
            return;
        }
        // Moving one subpath out of several would mean splitting the path, so only a lone subpath
        // is considered.
        if (path.size() != 1 || path.front().points.empty())
            return;
        const Subpath& sub = path.front();
        LineCandidate line{LineKind::Filled, {}, 0, sub.operations, state_.ctm, {}, state_.fill};
        if (o == "f" || o == "F" || o == "f*") {
            const auto rect = upright_rectangle(sub);
            if (!rect)
                return;
            line.rect = *rect;
        } else if (o == "S" && sub.only_lines && sub.points.size() == 2 &&
                   std::abs(sub.points[0].y - sub.points[1].y) < 1e-3) {
            // The stroke's thickness on the page, across the line.
            const double across = std::hypot(state_.ctm.c, state_.ctm.d) * state_.line_width;
            line.kind = LineKind::Stroked;
            line.colour = state_.stroke;
            line.middle = sub.points[0].y;
            line.rect = {std::min(sub.points[0].x, sub.points[1].x), line.middle - across / 2,
                         std::max(sub.points[0].x, sub.points[1].x), line.middle + across / 2};
        } else {
            return;
        }
        const PageRect& r = line.rect;
        // The reach check discards table rules, boxes and lines elsewhere on the page before any
        // matching is done.
        if (r.y1 - r.y0 > reach_.thickness || r.x0 < reach_.area.x0 || r.x1 > reach_.area.x1 ||
            r.y0 < reach_.area.y0 || r.y1 > reach_.area.y1)
            return;
        // Only now: the clip may be long, and most paths of a page are no candidates.
        line.clip = state_.clip;
        found_.emplace_back(std::move(line), i);
    }

    const std::vector<content::Operation>& operations_;
    Reach reach_;
    GraphicsState state_;
    std::vector<GraphicsState> saved_;
    // The path under construction is not part of the saved state, so q and Q leave it alone.
    std::vector<Subpath> path_;
    bool clipping_ = false;
    std::vector<std::pair<LineCandidate, std::size_t>> found_;
};

}  // namespace

Result<void> move_underlines_with_words(cos::Document& document, std::size_t page_index,
                                        const CharacterMoves& moves) {
    if (moves.before.empty())
        return {};
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    // Keyed by the index in the unchanged operation list; an empty entry removes the operation.
    OperationReplacements replacements;
    std::set<std::size_t> moved_holes;
    for (auto& [line, paint] : LineWalk(page.operations, reach_of(moves)).candidates()) {
        const std::vector<std::size_t> covered = characters_under(line, moves);
        if (covered.empty())
            continue;
        const std::vector<MovedPiece> pieces = moves.pieces(covered);
        if (unmoved(pieces))
            continue;
        // The new coordinates are computed on the page and must go back into the path's space, so
        // a line under a matrix without an inverse stays where it is.
        const auto to_user = invert_matrix(line.ctm);
        if (!to_user)
            continue;
        if (pieces.empty()) {
            // Every character under it was deleted: the line goes with them.
            for (const std::size_t index : line.operations)
                replacements[index] = {};
            replacements[paint] = {};
            continue;
        }
        // All pieces take the place of the first construction operation and the remaining ones are
        // emptied. The paint operator stays and paints the pieces in one go, with the colour and
        // line width it had.
        replacements[line.operations.front()] =
            pieces_path(line, moved_rects(line, covered, pieces, moves), *to_user);
        for (std::size_t k = 1; k < line.operations.size(); ++k)
            replacements[line.operations[k]] = {};
        // Done after the line itself, as a gap matters only where a line is really redrawn.
        move_clip_holes(page.operations, line, covered, moves, moved_holes, replacements);
    }
    // Without a change the content is not written at all.
    if (replacements.empty())
        return {};
    return write_back_replacements(document, page, std::move(replacements));
}

bool underlines_under_characters(const cos::Document& document, std::size_t page_index,
                                 const CharacterMoves& moves) {
    if (moves.before.empty())
        return false;
    const auto page = read_page_text(document, page_index);
    // A page whose text can't be read is reported as having no such lines, not as an error.
    if (!page)
        return false;
    return std::ranges::any_of(LineWalk(page->operations, reach_of(moves)).candidates(),
                               [&](const auto& found) {
                                   return !characters_under(found.first, moves).empty();
                               });
}

std::vector<PageBand> lines_under_characters(const cos::Document& document,
                                             std::size_t page_index,
                                             std::vector<PlacedCharacter> characters) {
    std::vector<PageBand> out;
    if (characters.empty())
        return out;
    const auto page = read_page_text(document, page_index);
    if (!page)
        return out;
    // Only the old characters are filled in, which is all that reach_of and characters_under read.
    // The other two members stay empty, so nothing that asks where characters went may be called
    // on this value.
    const CharacterMoves moves{std::move(characters), {}, {}};
    for (const auto& [line, paint] : LineWalk(page->operations, reach_of(moves)).candidates()) {
        if (!characters_under(line, moves).empty())
            out.push_back({{line.rect.x0, line.rect.y0, line.rect.x1, line.rect.y1}, line.colour});
    }
    return out;
}

}  // namespace folionix::edit
