#include "a11y/tags/page_text.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "a11y/content_bytes.hpp"
#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "fonts/pdf_font.hpp"
#include "geom/matrix.hpp"

namespace folionix::a11y::tags {

namespace {

using geom::Matrix;

struct GraphicsState {
    std::optional<std::string> font;
    Matrix ctm;
    double size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double scaling = 1.0;
    double leading = 0;
};

std::optional<double> number(const cos::Object& object) { return object.as_number(); }

Matrix translation(double tx, double ty) { return Matrix{1, 0, 0, 1, tx, ty}; }

class TextScan {
public:
    TextScan(const cos::Document& document, const cos::Dictionary& page)
        : document_(document),
          resources_(child_dictionary(document, page, "Resources")),
          fonts_(child_dictionary(document, resources_, "Font")),
          properties_(child_dictionary(document, resources_, "Properties")) {}

    McidTexts run(const cos::Bytes& content) {
        const content::ParsedContent parsed = content::parse(content);
        for (const content::Operation& op : parsed.operations) step(op);
        return std::move(texts_);
    }

private:
    std::optional<std::int64_t> current_mcid() const {
        for (auto it = marks_.rbegin(); it != marks_.rend(); ++it) {
            if (*it) return *it;
        }
        return std::nullopt;
    }

    void next_line(double tx, double ty) {
        line_ = Matrix::concat(translation(tx, ty), line_);
        text_ = line_;
    }

    void step(const content::Operation& op) {
        const std::string& o = op.op;
        const auto& args = op.operands;
        const auto first_number = [&]() -> std::optional<double> {
            return args.empty() ? std::nullopt : number(args[0]);
        };
        if (o == "q") {
            if (saved_.size() >= kMaxSavedStates) {
                ++overflow_;
            } else {
                saved_.push_back(state_);
            }
        } else if (o == "Q") {
            if (overflow_ > 0) {
                --overflow_;
            } else if (!saved_.empty()) {
                state_ = std::move(saved_.back());
                saved_.pop_back();
            }
        } else if (o == "BDC") {
            marks_.push_back(operation_mcid(document_, properties_, args));
        } else if (o == "BMC") {
            marks_.push_back(std::nullopt);
        } else if (o == "EMC") {
            if (!marks_.empty()) marks_.pop_back();
        } else if (o == "BT") {
            text_ = line_ = Matrix{};
        } else if (o == "Td" || o == "TD") {
            if (args.size() >= 2) {
                const auto tx = number(args[args.size() - 2]);
                const auto ty = number(args[args.size() - 1]);
                if (tx && ty) {
                    next_line(*tx, *ty);
                    if (o == "TD") state_.leading = -*ty;
                }
            }
        } else if (o == "T*") {
            next_line(0, -state_.leading);
        } else if (o == "TL") {
            state_.leading = first_number().value_or(0);
        } else if (o == "Tc") {
            state_.char_spacing = first_number().value_or(0);
        } else if (o == "Tw") {
            state_.word_spacing = first_number().value_or(0);
        } else if (o == "Tz") {
            const std::optional<double> scale = first_number();
            state_.scaling = scale ? *scale / 100 : 1.0;
        } else if (o == "Tf") {
            select_font(args);
        } else if (o == "Tm") {
            if (std::optional<Matrix> m = content::matrix_from_operands(args)) text_ = line_ = *m;
        } else if (o == "cm") {
            if (std::optional<Matrix> m = content::matrix_from_operands(args)) state_.ctm = Matrix::concat(*m, state_.ctm);
        } else if (o == "Tj" || o == "'" || o == "\"") {
            show(op, false);
        } else if (o == "TJ") {
            show(op, true);
        }
    }

    void select_font(const std::vector<cos::Object>& args) {
        if (args.size() >= 2) {
            if (std::optional<double> size = number(args[1])) state_.size = *size;
        }
        const std::optional<std::string_view> name = args.empty() ? std::nullopt : args[0].as_name();
        if (!name) {
            state_.font.reset();
            return;
        }
        state_.font = std::string(*name);
        if (font_cache_.contains(state_.font.value())) return;
        const cos::Object* entry = fonts_.get(*name);
        if (entry == nullptr) return;
        const cos::SharedObject resolved = document_.resolve(*entry);
        if (dict_of(*resolved) == nullptr) return;
        font_cache_.emplace(*state_.font, fonts::PdfFont::from_dict(document_, shared_dict_entries(resolved)));
    }

    void show(const content::Operation& op, bool array) {
        if (!state_.font) return;
        auto font = font_cache_.find(*state_.font);
        if (font == font_cache_.end()) return;
        const auto& args = op.operands;
        if (op.op == "'" || op.op == "\"") {
            if (op.op == "\"" && args.size() >= 2) {
                if (auto tw = number(args[0])) state_.word_spacing = *tw;
                if (auto tc = number(args[1])) state_.char_spacing = *tc;
            }
            next_line(0, -state_.leading);
        }
        if (args.empty()) return;
        if (array) {
            if (const cos::Array* items = args[0].as_array()) {
                for (const cos::Object& item : *items) show_item(font->second, item);
            }
        } else {
            show_item(font->second, args.back());
        }
    }

    void show_item(const fonts::PdfFont& font, const cos::Object& item) {
        if (std::optional<double> n = number(item)) {
            const double tx = -(*n / 1000) * state_.size * state_.scaling;
            text_ = Matrix::concat(translation(tx, 0), text_);
            return;
        }
        const cos::String* string = item.as_string();
        if (string == nullptr) return;
        const std::optional<std::int64_t> mcid = current_mcid();
        for (const fonts::ShownCode& code : font.split_codes(string->bytes)) {
            if (mcid) {
                if (std::optional<std::string> text = font.code_text(code.code)) add_text(*mcid, *text);
            }
            const double w = font.glyph_width(code.code);
            const double spacing = code.length == 1 && code.code == 32 ? state_.word_spacing : 0;
            const double tx = (w * state_.size + state_.char_spacing + spacing) * state_.scaling;
            text_ = Matrix::concat(translation(tx, 0), text_);
            if (mcid) last_end_[*mcid] = origin();
        }
    }

    geom::Point origin() const {
        const Matrix& c = state_.ctm;
        return {text_.e * c.a + text_.f * c.c + c.e, text_.e * c.b + text_.f * c.d + c.f};
    }

    bool needs_space(std::int64_t mcid) const {
        auto last = last_end_.find(mcid);
        if (last == last_end_.end()) return false;
        const Matrix m = Matrix::concat(text_, state_.ctm);
        const geom::Point p = origin();
        const double dx = p.x - last->second.x;
        const double dy = p.y - last->second.y;
        const double det = m.a * m.d - m.b * m.c;
        if (!std::isfinite(det) || std::abs(det) < 1e-12) return true;
        // (u, v) solves (u, v) · [a b; c d] = (dx, dy) for row vectors.
        const double u = (dx * m.d - dy * m.c) / det;
        const double v = (dy * m.a - dx * m.b) / det;
        if (!std::isfinite(u) || !std::isfinite(v)) return true;
        const double s = state_.size * state_.scaling;
        const double along = s < 0 ? -u : u;
        const double span = std::abs(s);
        return !(along >= -span && along <= 0.2 * span && std::abs(v) <= 0.5 * std::abs(state_.size));
    }

    void add_text(std::int64_t mcid, const std::string& text) {
        std::string& entry = texts_[mcid];
        if (entry.size() > kMaxMcidText) return;
        if (!entry.empty() && entry.back() != ' ' && !(text.starts_with(' ')) && needs_space(mcid)) {
            entry.push_back(' ');
        }
        entry += text;
    }

    const cos::Document& document_;
    cos::Dictionary resources_;
    cos::Dictionary fonts_;
    cos::Dictionary properties_;
    GraphicsState state_;
    std::vector<GraphicsState> saved_;
    std::uint64_t overflow_ = 0;
    std::vector<std::optional<std::int64_t>> marks_;
    Matrix text_;
    Matrix line_;
    std::map<std::string, fonts::PdfFont, std::less<>> font_cache_;
    std::unordered_map<std::int64_t, geom::Point> last_end_;
    McidTexts texts_;
};

}  // namespace

McidTexts scan_page_content(const cos::Document& document, const cos::Dictionary& page) {
    return TextScan(document, page).run(page_content_bytes(document, page));
}

}  // namespace folionix::a11y::tags
