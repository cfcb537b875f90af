/*
 * Turns script text into a tree of statements and expressions by recursive descent. The text is
 * split into tokens, and parse_block reads statements, which call it again for their own bodies.
 * Expressions pass down a ladder of methods from the loosest operator to the tightest, then to
 * unary, primary and postfix forms. The methods share one cursor into the tokens, a nesting count
 * and an operator count; the two counts bound how deep the tree can get. The first error ends the
 * parse, so no partial tree is returned.
 */
#include "js/formcalc/parser.hpp"

#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

constexpr std::string_view kNestedTooDeeply = "the script is nested too deeply";

ExprPtr make_expr(Expr::Kind kind) {
    auto expr = std::make_unique<Expr>();
    expr->kind = kind;
    return expr;
}

ExprPtr make_number(double value) {
    auto expr = make_expr(Expr::Kind::Number);
    expr->number = value;
    return expr;
}

ExprPtr make_binary(std::string op, ExprPtr left, ExprPtr right) {
    auto expr = make_expr(Expr::Kind::Binary);
    expr->text = std::move(op);
    expr->object = std::move(left);
    expr->right = std::move(right);
    return expr;
}

Stmt make_stmt(Stmt::Kind kind) {
    Stmt stmt;
    stmt.kind = kind;
    return stmt;
}


}  // namespace

Result<Block> parse_script(std::string_view source) {
    const std::vector<Token> tokens = FOLIONIX_TRY(tokenize(source));
    Parser parser(tokens);
    // With no terminators given, this block runs to the end of the script.
    Block block = FOLIONIX_TRY(parser.parse_block({}));
    const Token& left = parser.current();
    if (left.kind != Token::Kind::End) {
        return fail(fmt::format("line {}: unexpected {}", left.line, describe_token(left)));
    }
    return block;
}

// Looking past the last token gives a shared static token, so callers may look ahead without
// checking the length. The reference is to the token and not to the cursor, so it still names the
// same token after advance().
const Token& Parser::peek(std::size_t ahead) const {
    static const Token kEnd{};
    const std::size_t at = position_ + ahead;
    return at < tokens_.size() ? tokens_[at] : kEnd;
}

const Token& Parser::current() const { return peek(0); }

// Keywords reach the parser as ordinary Name tokens and match in any letter case, so ENDIF closes
// an if as well as endif does. A quoted string with the same text does not match, because its kind
// differs.
bool Parser::is_keyword(std::string_view keyword) const {
    const Token& token = current();
    return token.kind == Token::Kind::Name && equals_ascii_nocase(token.text, keyword);
}

bool Parser::is_operator(std::string_view op) const {
    const Token& token = current();
    return token.kind == Token::Kind::Operator && token.text == op;
}

// Moves the cursor only on a match, so callers can try several keywords in a row.
bool Parser::accept_keyword(std::string_view keyword) {
    if (!is_keyword(keyword)) {
        return false;
    }
    advance();
    return true;
}

Result<void> Parser::expect_keyword(std::string_view keyword) {
    if (accept_keyword(keyword)) {
        return {};
    }
    return fail(fmt::format("line {}: expected {}", current().line, keyword));
}

Result<void> Parser::expect_operator(std::string_view op) {
    if (is_operator(op)) {
        advance();
        return {};
    }
    return fail(fmt::format("line {}: expected {}", current().line, op));
}

// Long chains such as a + b + c or a.b.c are built in loops that do not raise the nesting count,
// yet each operator makes the tree one level deeper. This limit bounds that depth, which matters
// to anything that walks or destroys the tree recursively.
Result<void> Parser::count_operator(std::uint64_t line) {
    if (++operators_ > kMaxOperators) {
        return fail(fmt::format("line {}: an expression is too long", line));
    }
    return {};
}

// Every successful enter must be paired with a leave. Some early error returns skip the leave,
// which does no harm because parse_script drops the parser after an error.
Result<void> Parser::enter() {
    if (++depth_ > kMaxParseDepth) {
        return fail(std::string(kNestedTooDeeply));
    }
    return {};
}

void Parser::leave() {
    if (depth_ > 0) {
        --depth_;
    }
}

void Parser::skip_line_breaks() {
    while (current().kind == Token::Kind::LineBreak) {
        advance();
    }
}

// Stops in front of the terminator without consuming it, so the caller can see which one ended the
// block. The end of the script stops it too, without an error here; the caller's expect_keyword
// then reports the missing word. No line break is required between statements.
Result<Block> Parser::parse_block(std::initializer_list<std::string_view> terminators) {
    FOLIONIX_TRY_VOID(enter());
    Block block;
    while (true) {
        skip_line_breaks();
        if (current().kind == Token::Kind::End) {
            break;
        }
        bool at_terminator = false;
        for (const std::string_view terminator : terminators) {
            at_terminator = at_terminator || is_keyword(terminator);
        }
        if (at_terminator) {
            break;
        }
        block.push_back(FOLIONIX_TRY(parse_statement()));
    }
    leave();
    return block;
}

// Starts a fresh operator count, so the limit applies to each expression of a statement and not to
// the whole script. Nested parts must call parse_expression instead, or they would wipe the count
// of the expression around them.
Result<ExprPtr> Parser::parse_top_expression() {
    operators_ = 0;
    return parse_expression();
}

// Statement keywords are tried first, and whatever is left is read as an expression or an
// assignment.
Result<Stmt> Parser::parse_statement() {
    if (accept_keyword("do")) {
        // A do block has no statement kind of its own: it becomes an if whose single condition is
        // the constant 1.
        Stmt stmt = make_stmt(Stmt::Kind::If);
        // The body is parsed before the condition is made: an early return out of a braced
        // initialiser would leave its already-built members undestroyed.
        Block body = FOLIONIX_TRY(parse_block({"end"}));
        stmt.branches.push_back(Branch{make_number(1), std::move(body)});
        FOLIONIX_TRY_VOID(expect_keyword("end"));
        return stmt;
    }
    if (accept_keyword("if")) {
        return parse_if();
    }
    if (accept_keyword("while")) {
        Stmt stmt = make_stmt(Stmt::Kind::While);
        stmt.condition = FOLIONIX_TRY(parse_top_expression());
        FOLIONIX_TRY_VOID(expect_keyword("do"));
        stmt.body = FOLIONIX_TRY(parse_block({"endwhile"}));
        FOLIONIX_TRY_VOID(expect_keyword("endwhile"));
        return stmt;
    }
    // These keywords are only tested here, not consumed, because parse_for, parse_foreach and
    // parse_func take the line for their messages from the keyword and then step over it.
    if (is_keyword("for")) {
        return parse_for();
    }
    if (is_keyword("foreach")) {
        return parse_foreach();
    }
    if (is_keyword("var")) {
        const std::uint64_t line = current().line;
        advance();
        if (current().kind != Token::Kind::Name) {
            return fail(fmt::format("line {}: expected a name after var", line));
        }
        Stmt stmt = make_stmt(Stmt::Kind::Var);
        stmt.name = current().text;
        advance();
        // Without an initialiser the value stays unset, which keeps var x distinct from var x =
        // null.
        if (is_operator("=")) {
            advance();
            stmt.value = FOLIONIX_TRY(parse_top_expression());
        }
        return stmt;
    }
    if (is_keyword("func")) {
        return parse_func();
    }
    if (accept_keyword("return")) {
        Stmt stmt = make_stmt(Stmt::Kind::Return);
        const auto kind = current().kind;
        // A bare return is recognised by the line break or the end of the script after it. Any
        // other token is taken as the start of the value.
        if (kind != Token::Kind::LineBreak && kind != Token::Kind::End) {
            stmt.value = FOLIONIX_TRY(parse_top_expression());
        }
        return stmt;
    }
    if (accept_keyword("throw")) {
        Stmt stmt = make_stmt(Stmt::Kind::Throw);
        stmt.value = FOLIONIX_TRY(parse_top_expression());
        return stmt;
    }
    if (accept_keyword("break")) {
        return make_stmt(Stmt::Kind::Break);
    }
    if (accept_keyword("continue")) {
        return make_stmt(Stmt::Kind::Continue);
    }
    if (accept_keyword("exit")) {
        return make_stmt(Stmt::Kind::Exit);
    }
    ExprPtr expr = FOLIONIX_TRY(parse_top_expression());
    // The operator ladder has no form for a single =, so the expression before it ends there and
    // becomes the target. In a = b == c the target is a and the value is the comparison b == c.
    // The kind of target is not checked here.
    if (is_operator("=")) {
        advance();
        Stmt stmt = make_stmt(Stmt::Kind::Assign);
        stmt.target = std::move(expr);
        stmt.value = FOLIONIX_TRY(parse_top_expression());
        return stmt;
    }
    Stmt stmt = make_stmt(Stmt::Kind::Expr);
    stmt.value = std::move(expr);
    return stmt;
}

// Each pass reads one condition with its body. For if a then x elseif b then y else z endif, the
// branches are (a, x) and (b, y), and z goes to else_body.
Result<Stmt> Parser::parse_if() {
    Stmt stmt = make_stmt(Stmt::Kind::If);
    while (true) {
        Branch branch;
        branch.condition = FOLIONIX_TRY(parse_top_expression());
        FOLIONIX_TRY_VOID(expect_keyword("then"));
        branch.body = FOLIONIX_TRY(parse_block({"elseif", "else", "endif"}));
        stmt.branches.push_back(std::move(branch));
        if (accept_keyword("else")) {
            // Only endif ends this body, so no elseif can follow an else.
            stmt.else_body = FOLIONIX_TRY(parse_block({"endif"}));
            break;
        }
        // Neither else nor elseif means that the block stopped at endif or at the end of the
        // script; the check after the loop tells them apart.
        if (!accept_keyword("elseif")) {
            break;
        }
    }
    FOLIONIX_TRY_VOID(expect_keyword("endif"));
    return stmt;
}

// Reads for name = start upto or downto end, an optional step, and a body closed by endfor. Errors
// found here about the variable or the direction give the line of the for keyword.
Result<Stmt> Parser::parse_for() {
    const std::uint64_t line = current().line;
    advance();
    if (current().kind != Token::Kind::Name) {
        return fail(fmt::format("line {}: expected a variable after for", line));
    }
    Stmt stmt = make_stmt(Stmt::Kind::For);
    stmt.name = current().text;
    advance();
    FOLIONIX_TRY_VOID(expect_operator("="));
    stmt.start = FOLIONIX_TRY(parse_top_expression());
    // The start expression stops by itself at this word: upto and downto are names but not word
    // operators, so no level of the ladder consumes them. The same holds for then, do and step.
    if (accept_keyword("upto")) {
        stmt.upward = true;
    } else if (accept_keyword("downto")) {
        stmt.upward = false;
    } else {
        return fail(fmt::format("line {}: expected upto or downto", line));
    }
    stmt.end = FOLIONIX_TRY(parse_top_expression());
    // An omitted step is left unset, not replaced by 1, so code that runs the loop has to handle
    // its absence.
    if (accept_keyword("step")) {
        stmt.step = FOLIONIX_TRY(parse_top_expression());
    }
    FOLIONIX_TRY_VOID(expect_keyword("do"));
    stmt.body = FOLIONIX_TRY(parse_block({"endfor"}));
    FOLIONIX_TRY_VOID(expect_keyword("endfor"));
    return stmt;
}

// The loop closes with endfor, the same word as a plain for. The list may be empty, as in foreach
// x in () do.
Result<Stmt> Parser::parse_foreach() {
    const std::uint64_t line = current().line;
    advance();
    if (current().kind != Token::Kind::Name) {
        return fail(fmt::format("line {}: expected a variable after foreach", line));
    }
    Stmt stmt = make_stmt(Stmt::Kind::Foreach);
    stmt.name = current().text;
    advance();
    FOLIONIX_TRY_VOID(expect_keyword("in"));
    FOLIONIX_TRY_VOID(expect_operator("("));
    if (!is_operator(")")) {
        while (true) {
            // An expression must follow each comma, so (1, 2,) fails at the closing parenthesis.
            // Each item gets its own operator count. Line breaks between items are not skipped,
            // unlike those between call arguments.
            stmt.items.push_back(FOLIONIX_TRY(parse_top_expression()));
            if (!is_operator(",")) {
                break;
            }
            advance();
        }
    }
    FOLIONIX_TRY_VOID(expect_operator(")"));
    FOLIONIX_TRY_VOID(expect_keyword("do"));
    stmt.body = FOLIONIX_TRY(parse_block({"endfor"}));
    FOLIONIX_TRY_VOID(expect_keyword("endfor"));
    return stmt;
}

// Parameters are bare names in the order written, and the list may be empty. Repeated names are
// not rejected here.
Result<Stmt> Parser::parse_func() {
    const std::uint64_t line = current().line;
    advance();
    if (current().kind != Token::Kind::Name) {
        return fail(fmt::format("line {}: expected a name after func", line));
    }
    Stmt stmt = make_stmt(Stmt::Kind::Func);
    stmt.name = current().text;
    advance();
    FOLIONIX_TRY_VOID(expect_operator("("));
    // The definition is held by a shared pointer, so it can outlive the statement that declares
    // it. It is filled completely before it is attached.
    auto function = std::make_shared<FuncDef>();
    if (!is_operator(")")) {
        while (true) {
            if (current().kind != Token::Kind::Name) {
                return fail(fmt::format("line {}: expected a parameter name", line));
            }
            function->parameters.push_back(current().text);
            advance();
            if (!is_operator(",")) {
                break;
            }
            advance();
        }
    }
    FOLIONIX_TRY_VOID(expect_operator(")"));
    FOLIONIX_TRY_VOID(expect_keyword("do"));
    function->body = FOLIONIX_TRY(parse_block({"endfunc"}));
    FOLIONIX_TRY_VOID(expect_keyword("endfunc"));
    stmt.function = std::move(function);
    return stmt;
}

// One routine serves all binary levels: forms lists the operators of this level, and next reads
// operands from the tighter level below. The loop makes operators group to the left, so 8 - 3 - 2
// becomes (8 - 3) - 2. In 1 + 2 * 3, the right operand read by next is already 2 * 3.
Result<ExprPtr> Parser::parse_level(std::span<const OperatorForm> forms,
                                    Result<ExprPtr> (Parser::*next)()) {
    ExprPtr left = FOLIONIX_TRY((this->*next)());
    while (true) {
        const Token& token = current();
        const OperatorForm* found = nullptr;
        for (const OperatorForm& form : forms) {
            // Words such as and arrive as names while symbols arrive as operators. Matching the
            // kind as well keeps the string "and" from acting as an operator.
            const Token::Kind kind = form.word ? Token::Kind::Name : Token::Kind::Operator;
            if (token.kind == kind && equals_ascii_nocase(token.text, form.written)) {
                found = &form;
                break;
            }
        }
        if (found == nullptr) {
            return left;
        }
        advance();
        FOLIONIX_TRY_VOID(count_operator(current().line));
        ExprPtr right = FOLIONIX_TRY((this->*next)());
        // The tree keeps the stored spelling, so eq and == give the same node and later code needs
        // to know only the symbol.
        left = make_binary(std::string(found->stored), std::move(left), std::move(right));
    }
}

// Entry point for nested expressions: parentheses, call arguments and subscripts come back here,
// and each adds a nesting level. The result is held in a variable so that leave() also runs when
// the level below fails.
Result<ExprPtr> Parser::parse_expression() {
    static constexpr OperatorForm kForms[] = {{"|", false, "|"}, {"or", true, "|"}};
    FOLIONIX_TRY_VOID(enter());
    auto result = parse_level(kForms, &Parser::parse_and);
    leave();
    return result;
}

Result<ExprPtr> Parser::parse_and() {
    static constexpr OperatorForm kForms[] = {{"&", false, "&"}, {"and", true, "&"}};
    return parse_level(kForms, &Parser::parse_comparison);
}

// All comparisons share one level and group to the left, so a < b == c is read as (a < b) == c.
Result<ExprPtr> Parser::parse_comparison() {
    static constexpr OperatorForm kForms[] = {
        {"==", false, "=="}, {"<>", false, "<>"}, {"<", false, "<"},  {">", false, ">"},
        {"<=", false, "<="}, {">=", false, ">="}, {"eq", true, "=="}, {"ne", true, "<>"},
        {"lt", true, "<"},   {"gt", true, ">"},   {"le", true, "<="}, {"ge", true, ">="}};
    return parse_level(kForms, &Parser::parse_additive);
}

Result<ExprPtr> Parser::parse_additive() {
    static constexpr OperatorForm kForms[] = {{"+", false, "+"}, {"-", false, "-"}};
    return parse_level(kForms, &Parser::parse_multiplicative);
}

Result<ExprPtr> Parser::parse_multiplicative() {
    static constexpr OperatorForm kForms[] = {{"*", false, "*"}, {"/", false, "/"}};
    return parse_level(kForms, &Parser::parse_unary);
}

// Signs and not bind tighter than any binary operator but looser than postfix forms: -a.b negates
// the member, and -2 * 3 multiplies -2 by 3. Every prefix recurses and so counts as a nesting
// level, which bounds input such as a long run of minus signs.
Result<ExprPtr> Parser::parse_unary() {
    FOLIONIX_TRY_VOID(enter());
    // The lambda catches the early returns of the try macros, so leave() below runs on failure
    // too.
    Result<ExprPtr> result = [&]() -> Result<ExprPtr> {
        if (is_operator("-")) {
            advance();
            auto expr = make_expr(Expr::Kind::Neg);
            expr->object = FOLIONIX_TRY(parse_unary());
            return expr;
        }
        // A plus sign leaves no node in the tree.
        if (is_operator("+")) {
            advance();
            return parse_unary();
        }
        const bool bang = is_keyword("!");
        if (bang || is_keyword("not")) {
            advance();
            // A ! straight after not belongs to the same operator, so not !x makes a single Not
            // node, while ! !x makes two.
            if (!bang && is_keyword("!")) {
                advance();
            }
            auto expr = make_expr(Expr::Kind::Not);
            expr->object = FOLIONIX_TRY(parse_unary());
            return expr;
        }
        ExprPtr primary = FOLIONIX_TRY(parse_primary());
        return parse_postfix(std::move(primary));
    }();
    leave();
    return result;
}

// The token reference stays on the token being read even after advance(), so its number, text and
// line can still be used.
Result<ExprPtr> Parser::parse_primary() {
    const Token& token = current();
    switch (token.kind) {
        case Token::Kind::Number:
            advance();
            return make_number(token.number);
        case Token::Kind::String: {
            auto expr = make_expr(Expr::Kind::Str);
            expr->text = token.text;
            advance();
            return expr;
        }
        case Token::Kind::Name: {
            advance();
            // These words are constants in any letter case when they start an operand, with true
            // and false stored as 1 and 0. After a dot they are ordinary names, because
            // parse_postfix reads them itself: a.null is a member called null.
            if (equals_ascii_nocase(token.text, "nan")) {
                return make_number(std::numeric_limits<double>::quiet_NaN());
            }
            if (equals_ascii_nocase(token.text, "true")) {
                return make_number(1);
            }
            if (equals_ascii_nocase(token.text, "false")) {
                return make_number(0);
            }
            if (equals_ascii_nocase(token.text, "infinity")) {
                return make_number(std::numeric_limits<double>::infinity());
            }
            if (equals_ascii_nocase(token.text, "null")) {
                return make_expr(Expr::Kind::Null);
            }
            auto expr = make_expr(Expr::Kind::Name);
            expr->text = token.text;
            return expr;
        }
        case Token::Kind::Operator:
            if (token.text == "(") {
                advance();
                // Line breaks are skipped just after the opening and just before the closing
                // parenthesis, not around operators inside. The parentheses leave no node; the
                // grouping shows in the shape of the tree.
                skip_line_breaks();
                ExprPtr inner = FOLIONIX_TRY(parse_expression());
                skip_line_breaks();
                FOLIONIX_TRY_VOID(expect_operator(")"));
                return inner;
            }
            break;
        default:
            break;
    }
    return fail(fmt::format("line {}: unexpected {}", token.line, describe_token(token)));
}

// Wraps the expression once per suffix, working outwards from the left: a.b[0](1) becomes a call
// of the index 0 of member b of a.
Result<ExprPtr> Parser::parse_postfix(ExprPtr expr) {
    while (true) {
        const Token& token = current();
        if (token.kind != Token::Kind::Operator) {
            return expr;
        }
        const std::string op = token.text;
        if (op != "." && op != ".." && op != "(" && op != "[") {
            return expr;
        }
        // Each suffix deepens the tree without entering a nesting level, so it counts towards the
        // operator limit.
        FOLIONIX_TRY_VOID(count_operator(token.line));
        advance();
        if (op == "." || op == "..") {
            if (current().kind != Token::Kind::Name) {
                advance();
                return fail(fmt::format("line {}: expected a name after {}", current().line, op));
            }
            auto member = make_expr(op == "." ? Expr::Kind::Member : Expr::Kind::Descendants);
            member->object = std::move(expr);
            member->text = current().text;
            advance();
            expr = std::move(member);
        } else if (op == "(") {
            auto call = make_expr(Expr::Kind::Call);
            call->object = std::move(expr);
            skip_line_breaks();
            if (!is_operator(")")) {
                while (true) {
                    // Uses parse_expression, not parse_top_expression, so operators in arguments
                    // count towards the expression that contains the call.
                    call->arguments.push_back(FOLIONIX_TRY(parse_expression()));
                    skip_line_breaks();
                    if (!is_operator(",")) {
                        break;
                    }
                    advance();
                    skip_line_breaks();
                }
            }
            FOLIONIX_TRY_VOID(expect_operator(")"));
            expr = std::move(call);
        } else {
            auto index = make_expr(Expr::Kind::Index);
            index->object = std::move(expr);
            // parse_index leaves the closing bracket unread for the check that follows.
            index->index = FOLIONIX_TRY(parse_index());
            FOLIONIX_TRY_VOID(expect_operator("]"));
            expr = std::move(index);
        }
    }
}

// Tells three forms apart: [*] for all nodes, a signed number for a place relative to the current
// node, and any other expression for an absolute position.
Result<IndexSelector> Parser::parse_index() {
    IndexSelector selector;
    if (is_operator("*")) {
        advance();
        selector.kind = IndexSelector::Kind::All;
        return selector;
    }
    const Token& number = peek(1);
    const Token& close = peek(2);
    // The sign, number and bracket must be the whole subscript. [-1] is relative, but [-1 + 2]
    // fails the bracket test and is evaluated as the position 1. A number of 1,000,000 or more
    // also falls through to the absolute form; the bound keeps the cast and the addition in
    // eval_index from overflowing.
    if ((is_operator("+") || is_operator("-")) && number.kind == Token::Kind::Number &&
        std::isfinite(number.number) && number.number >= 0 && number.number < 1'000'000 &&
        close.kind == Token::Kind::Operator && close.text == "]") {
        const bool negative = is_operator("-");
        // The fraction is dropped, so [+1.9] means an offset of 1.
        const auto whole = static_cast<std::int64_t>(number.number);
        // Two steps pass the sign and the number.
        advance();
        advance();
        selector.kind = IndexSelector::Kind::Relative;
        selector.offset = negative ? -whole : whole;
        return selector;
    }
    selector.kind = IndexSelector::Kind::Value;
    selector.value = FOLIONIX_TRY(parse_expression());
    return selector;
}

}  // namespace folionix::js::formcalc
