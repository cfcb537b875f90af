#include "content/parse.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "content/inline_image.hpp"
#include "content/operator_scan.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"

namespace folionix::content {
namespace {

using cos::parser::Lexer;

// The most operations reserved before reading (about 130 MB of address space).
constexpr std::size_t kMostReserved = std::size_t{1} << 20;

bool starts_operand(std::uint8_t b) {
    return cos::parser::is_digit(b) ||
           std::string_view("(+-./<[").find(static_cast<char>(b)) != std::string_view::npos;
}

bool is_stray_delimiter(std::uint8_t b) {
    return b == ')' || b == '>' || b == ']' || b == '{' || b == '}';
}

class ContentParser {
  public:
    ContentParser(cos::ByteView bytes, std::span<const std::uint64_t> ends)
        : bytes_(bytes),
          ends_(ends),
          ends_sorted_(std::is_sorted(ends.begin(), ends.end())),
          lexer_(bytes) {
        result_.comment_flags.assign(ends.size(), CommentFlags{0, 0});
        // Page content runs at about one operation per 8 to 12 bytes. Growing the list from
        // empty moved every operation several times and took most of the parse; room for the
        // estimate up front costs only address space where it is too much.
        result_.operations.reserve(std::min<std::size_t>(bytes.size() / 8 + 8, kMostReserved));
    }

    ParsedContent run() {
        while (true) {
            skip_blank();
            if (lexer_.at_end()) {
                result_.skipped += pending_.size();
                return std::move(result_);
            }
            const std::uint8_t b = bytes_[lexer_.position()];
            if (starts_operand(b)) {
                read_operand();
            } else if (is_stray_delimiter(b)) {
                lexer_.advance();
                ++result_.skipped;
            } else {
                read_word();
            }
        }
    }

  private:
    // White space and comments; a comment that swallows a stream separator is recorded.
    void skip_blank() {
        while (!lexer_.at_end()) {
            const std::uint64_t at = lexer_.position();
            const std::uint8_t b = bytes_[at];
            if (cos::parser::is_whitespace(b)) {
                lexer_.advance();
            } else if (b == '%') {
                std::uint64_t end = at;
                while (end < bytes_.size() && bytes_[end] != '\n' && bytes_[end] != '\r') {
                    ++end;
                }
                mark_comment(at, end);
                lexer_.set_position(end);
            } else {
                return;
            }
        }
    }

    // The separator of stream i sits at ends[i] - 1; it is inside the comment when
    // percent < ends[i] - 1 < end.
    void mark_comment(std::uint64_t percent, std::uint64_t end) {
        const auto first = ends_sorted_ ? std::lower_bound(ends_.begin(), ends_.end(), percent + 2)
                                        : ends_.begin();
        for (auto it = first; it != ends_.end(); ++it) {
            if (*it > end) {
                if (ends_sorted_) {
                    break;
                }
                continue;
            }
            if (*it < percent + 2) {
                continue;
            }
            const auto i = static_cast<std::size_t>(it - ends_.begin());
            result_.comment_flags[i][1] = 1;
            if (i + 1 < result_.comment_flags.size()) {
                result_.comment_flags[i + 1][0] = 1;
            }
        }
    }

    void push_operand(cos::Object operand, std::uint64_t start) {
        if (pending_.empty()) {
            pending_start_ = start;
        }
        pending_.push_back(std::move(operand));
    }

    void read_operand() {
        const std::uint64_t start = lexer_.position();
        if (opens_container(start)) {
            read_container(start);
            return;
        }
        auto operand = cos::parser::parse_object(lexer_, 0);
        if (operand) {
            push_operand(std::move(*operand), start);
        } else if (bytes_[start] == '(') {
            // An unterminated string would swallow everything after it anyway.
            result_.skipped += bytes_.size() - start;
            lexer_.set_position(bytes_.size());
        } else {
            ++result_.skipped;
            lexer_.set_position(start + 1);
        }
    }

    // An array or dictionary cannot hold an operator, so it is read only up to the next one. An
    // unclosed opener then fails there at once and is passed over up to it; reading on to the end
    // of the content for every opener made crafted content (thousands of "[" or "<<") take
    // quadratic time.
    void read_container(std::uint64_t start) {
        if (next_operator_ <= start) next_operator_ = next_operator(bytes_, start);
        Lexer bounded(bytes_.first(next_operator_), start);
        auto operand = cos::parser::parse_object(bounded, 0);
        if (operand) {
            push_operand(std::move(*operand), start);
            lexer_.set_position(bounded.position());
            return;
        }
        const std::uint64_t resume =
            std::clamp<std::uint64_t>(operand.error().offset(), start + 1, next_operator_);
        result_.skipped += resume - start;
        lexer_.set_position(resume);
    }

    bool opens_container(std::uint64_t at) const {
        return bytes_[at] == '[' ||
               (bytes_[at] == '<' && at + 1 < bytes_.size() && bytes_[at + 1] == '<');
    }

    void read_word() {
        const std::uint64_t start = lexer_.position();
        const std::string_view token = cos::as_text(lexer_.read_token());
        if (token == "true" || token == "false") {
            push_operand(cos::Object(token == "true"), start);
        } else if (token == "null") {
            push_operand(cos::Object(), start);
        } else if (token == "BI") {
            read_inline_image(start);
        } else if (token == "R") {
            // The end of a broken reference ("2 0 x R"): no operator is named so, and written
            // back after its operands it would read as a reference instead.
            result_.skipped += lexer_.position() - start;
        } else {
            const Span span{pending_.empty() ? start : pending_start_, lexer_.position()};
            // Operands copied into a vector of their exact size; pending_ keeps its room for the
            // next operation instead of growing again from nothing.
            Operation operation = Operation::make(
                token, std::vector<cos::Object>(std::make_move_iterator(pending_.begin()),
                                                std::make_move_iterator(pending_.end())));
            operation.span = span;
            result_.operations.push_back(std::move(operation));
            pending_.clear();
        }
    }

    void read_inline_image(std::uint64_t bi_start) {
        // Operands before BI belong to nothing; they are dropped without being counted.
        const std::uint64_t start = pending_.empty() ? bi_start : pending_start_;
        pending_.clear();
        InlineImageParse parsed = parse_inline_image(bytes_, lexer_.position());
        lexer_.set_position(parsed.resume);
        if (!parsed.image) {
            result_.skipped += parsed.resume - bi_start;
            return;
        }
        Operation operation = Operation::make("BI", {});
        operation.inline_image = std::move(parsed.image);
        operation.span = Span{start, parsed.resume};
        result_.operations.push_back(std::move(operation));
    }

    cos::ByteView bytes_;
    std::span<const std::uint64_t> ends_;
    bool ends_sorted_;
    Lexer lexer_;
    ParsedContent result_;
    std::vector<cos::Object> pending_;
    std::uint64_t pending_start_ = 0;
    // Where the next operator starts, valid while it lies beyond the position being read.
    std::uint64_t next_operator_ = 0;
};

}  // namespace

ParsedContent parse(cos::ByteView bytes, std::span<const std::uint64_t> ends) {
    return ContentParser(bytes, ends).run();
}

}  // namespace folionix::content
