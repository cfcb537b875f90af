// The FormCalc tokenizer and parser: scripts to trees written as S-expressions, and scripts to
// their exact messages.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "js/formcalc/parser.hpp"

namespace folionix::js::formcalc {
namespace {

std::string dump(const Expr& e);

// Declared ahead because the dump of a statement and dump_block call each other for nested bodies.
std::string dump_block(const Block& block);

// Writes the operator first and puts parentheses around each compound node, so that grouping
// shows: 1 + 2 * 3 - 4 becomes (- (+ 1 (* 2 3)) 4).
std::string dump(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Number:
            return fmt::format("{}", e.number);
        case Expr::Kind::Str:
            // The text is written without escaping, so a quote inside it appears bare, as in
            // "a"b".
            return fmt::format("\"{}\"", e.text);
        case Expr::Kind::Null:
            return "null";
        case Expr::Kind::Name:
            return e.text;
        case Expr::Kind::Member:
            return fmt::format("(. {} {})", dump(*e.object), e.text);
        case Expr::Kind::Descendants:
            return fmt::format("(.. {} {})", dump(*e.object), e.text);
        case Expr::Kind::Index:
            switch (e.index.kind) {
                case IndexSelector::Kind::All:
                    return fmt::format("([*] {})", dump(*e.object));
                case IndexSelector::Kind::Value:
                    return fmt::format("([] {} {})", dump(*e.object), dump(*e.index.value));
                // A relative index carries a plain number in offset, whereas the Value kind
                // carries an expression to dump.
                case IndexSelector::Kind::Relative:
                    return fmt::format("([rel] {} {})", dump(*e.object), e.index.offset);
            }
            // Reached by a selector kind outside the three above, which then ends in the "?"
            // below.
            break;
        case Expr::Kind::Call: {
            std::string out = "(call " + dump(*e.object);
            for (const auto& a : e.arguments) out += " " + dump(*a);
            return out + ")";
        }
        case Expr::Kind::Neg:
            return "(neg " + dump(*e.object) + ")";
        case Expr::Kind::Not:
            return "(not " + dump(*e.object) + ")";
        case Expr::Kind::Binary:
            // The operator appears as the parser stores it, so the words eq, and, or come out as
            // ==, & and |.
            return fmt::format("({} {} {})", e.text, dump(*e.object), dump(*e.right));
    }
    return "?";
}

std::string dump(const Stmt& s) {
    // Brings its own leading space, so that an absent part leaves no gap: (return) against (return
    // (+ a b)).
    const auto opt = [](const ExprPtr& e) { return e ? " " + dump(*e) : std::string(); };
    switch (s.kind) {
        case Stmt::Kind::Var:
            return "(var " + s.name + opt(s.value) + ")";
        case Stmt::Kind::Assign:
            return "(= " + dump(*s.target) + " " + dump(*s.value) + ")";
        case Stmt::Kind::Expr:
            return dump(*s.value);
        case Stmt::Kind::If: {
            std::string out = "(if";
            for (const auto& b : s.branches) {
                out += " " + dump(*b.condition) + " " + dump_block(b.body);
            }
            // Tests whether an else was given, not whether it holds statements; an empty one would
            // print as else {}.
            if (s.else_body) out += " else " + dump_block(*s.else_body);
            return out + ")";
        }
        case Stmt::Kind::While:
            return "(while " + dump(*s.condition) + " " + dump_block(s.body) + ")";
        case Stmt::Kind::For:
            // The optional step follows the end value directly because opt supplies the space:
            // (for i 10 downto 1 2 {x}).
            return fmt::format("(for {} {} {} {}{} {})", s.name, dump(*s.start),
                               s.upward ? "upto" : "downto", dump(*s.end), opt(s.step),
                               dump_block(s.body));
        case Stmt::Kind::Foreach: {
            std::string out = "(foreach " + s.name + " (";
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                out += (i ? " " : "") + dump(*s.items[i]);
            }
            return out + ") " + dump_block(s.body) + ")";
        }
        case Stmt::Kind::Func:
            return fmt::format("(func {} ({}) {})", s.name,
                               fmt::join(s.function->parameters, " "),
                               dump_block(s.function->body));
        case Stmt::Kind::Return:
            return "(return" + opt(s.value) + ")";
        case Stmt::Kind::Break:
            return "(break)";
        case Stmt::Kind::Continue:
            return "(continue)";
        case Stmt::Kind::Exit:
            return "(exit)";
        case Stmt::Kind::Throw:
            return "(throw " + dump(*s.value) + ")";
    }
    return "?";
}

// An empty block gives {}, which keeps an empty body visible in the tree.
std::string dump_block(const Block& block) {
    std::string out = "{";
    for (std::size_t i = 0; i < block.size(); ++i) {
        out += (i ? " " : "") + dump(block[i]);
    }
    return out + "}";
}

// Folds both outcomes into one string, so that a table can compare trees and messages alike.
std::string parsed(const std::string& source) {
    auto block = parse_script(source);
    return block ? dump_block(*block) : "error: " + block.error().to_string();
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(FormCalcParser, Trees) {
    // Line breaks matter: +5 -5 is one subtraction, but with a break between them they are two
    // statements, and a bare return ends at its line. Inside parentheses a break is ignored. An
    // index is relative when a sign stands before a plain number, cut to a whole one (+2.5 gives
    // 2); x[+y] and the large -1e6 stay ordinary expressions. A do block becomes an if whose
    // condition is 1, and a stray endif or Then is read as a name.
    const std::pair<std::string, std::string> cases[] = {
        {"", "{}"},
        {"; note\n// another\n\n", "{}"},
        {"do x = 1 end", "{(if 1 {(= x 1)})}"},
        {"a eq b", "{(== a b)}"},
        {"a and b or not c", "{(| (& a b) (not c))}"},
        {"a < b == c", "{(== (< a b) c)}"},
        {"1 + 2 * 3 - 4", "{(- (+ 1 (* 2 3)) 4)}"},
        {"x[*] x[2] x[+1] x[-1]", "{([*] x) ([] x 2) ([rel] x 1) ([rel] x -1)}"},
        {"x[+2.5] x[ - 3 ] x[+y] x[-1e6]",
         "{([rel] x 2) ([rel] x -3) ([] x y) ([] x (neg 1000000))}"},
        {"+5 -5", "{(- 5 5)}"},
        {"+5\n-5", "{5 (neg 5)}"},
        {"Then", "{Then}"},
        {"TRUE Null NaN infinity", "{1 null nan inf}"},
        {"func f() do endfunc", "{(func f () {})}"},
        {"func Sum(a, b) do return a + b endfunc", "{(func Sum (a b) {(return (+ a b))})}"},
        {"if a then b = 1 elseif c then b = 2 else b = 3 endif",
         "{(if a {(= b 1)} c {(= b 2)} else {(= b 3)})}"},
        {"IF a THEN x ENDIF", "{(if a {x})}"},
        {"for i = 10 DOWNTO 1 Step 2 do x endfor", "{(for i 10 downto 1 2 {x})}"},
        {"foreach v in (1, a.b, c[*]) do break endfor",
         "{(foreach v (1 (. a b) ([*] c)) {(break)})}"},
        {"foreach v in () do endfor", "{(foreach v () {})}"},
        {"while x do continue EndWhile exit", "{(while x {(continue)}) (exit)}"},
        {"var x var y = 2", "{(var x) (var y 2)}"},
        {"return\nthrow \"stop\"", "{(return) (throw \"stop\")}"},
        {"endif", "{endif}"},
        {"not !x !!x", "{(not x) (not (not x))}"},
        {"f(a,\n b,\n c)", "{(call f a b c)}"},
        {"a.5", "{a 0.5}"},
        {"$form..Total.rawValue", "{(. (.. $form Total) rawValue)}"},
        {"$host.messageBox(\"a\"\"b\")", "{(call (. $host messageBox) \"a\"b\")}"},
        {"a = (1 +\n2)", "{(= a (+ 1 2))}"},
    };
    for (const auto& [source, tree] : cases) {
        EXPECT_EQ(parsed(source), tree) << source;
    }
}

TEST(FormCalcParser, Messages) {
    const std::pair<std::string, std::string> cases[] = {
        {"if a\nthen b endif", "line 2: expected then"},
        {"func f() do return endfunc", "line 1: expected endfunc"},
        {"x = )", "line 1: unexpected \")\""},
        {"x = ", "line 1: unexpected end of line"},
        {"(1))", "line 1: unexpected \")\""},
        {"a\n\n\n1)", "line 4: unexpected \")\""},
        {"for 1 = 2", "line 1: expected a variable after for"},
        {"for i = 1 to 3 do endfor", "line 1: expected upto or downto"},
        {"foreach 1", "line 1: expected a variable after foreach"},
        {"foreach v (1) do endfor", "line 1: expected in"},
        {"var 1", "line 1: expected a name after var"},
        {"func 1", "line 1: expected a name after func"},
        {"func f(a, 1) do endfunc", "line 1: expected a parameter name"},
        {"a.\nb", "line 2: expected a name after ."},
        {"a..1 2", "line 1: expected a name after .."},
        {"while 1 do", "line 1: expected endwhile"},
        {"x[1", "line 1: expected ]"},
        {"f(1\n", "line 2: expected )"},
        {"1..3", "line 1: expected a name after .."},
        {"1.2.3", "line 1: bad number 1.2.3"},
        {"x = 1 # 2", "line 1: unexpected character '#'"},
        {"\n\"abc", "line 2: unterminated string"},
        {"\n\"a\n\n\n", "line 5: unterminated string"},
        {"x = 0.25 0.25)", "line 1: unexpected \")\""},
        {"x = \"a\tb\" )", "line 1: unexpected \")\""},
        {"3 (4", "line 1: expected )"},
        {"1 = = 2", "line 1: unexpected \"=\""},
        {"x = [", "line 1: unexpected \"[\""},
    };
    for (const auto& [source, message] : cases) {
        // The prefix is added here, so the table holds the bare message.
        EXPECT_EQ(parsed(source), "error: " + message) << source;
    }
}

TEST(FormCalcParser, DescribesTokens) {
    // Two statements may share a line without a separator, while inside parentheses or an index a
    // second value is an error.
    EXPECT_EQ(parsed("x = 0.25 5"), "{(= x 0.25) 5}");
    EXPECT_EQ(parsed("(1 5)"), "error: line 1: expected )");
    EXPECT_EQ(parsed("x[1 2.5]"), "error: line 1: expected ]");
    // Large numbers are written out in full digits and not with an exponent.
    const Token number{Token::Kind::Number, 1e21, {}, 1};
    EXPECT_EQ(describe_token(number), "number 1000000000000000000000");
    // The quote, the backslash and the newline have short escapes; the control character 1 is
    // written as its code in braces.
    const Token text{Token::Kind::String, 0, "a\"b\\c\n\x01", 1};
    EXPECT_EQ(describe_token(text), "string \"a\\\"b\\\\c\\n\\u{1}\"");
    EXPECT_EQ(parsed("x = 1 \"q\" )"), "error: line 1: unexpected \")\"");
    // An open parenthesis makes the parser pass over line breaks, so it meets the end of the
    // script, where "x = " stops at the end of the line.
    EXPECT_EQ(parsed("if 1 then \"a\" \"b\" ("), "error: line 1: unexpected end of script");
}

TEST(FormCalcParser, TokenizerEdges) {
    // Without digits after it, the e is no exponent: the number ends at 2 and a name follows.
    EXPECT_EQ(parsed("2e"), "{2 e}");
    EXPECT_EQ(parsed("2e+5"), "{200000}");
    // Read as 2, then e plus a missing operand, which is what the message is about.
    EXPECT_EQ(parsed("2e+"), "error: line 1: unexpected end of line");
    // An exponent takes no fraction, so .5 starts a second number.
    EXPECT_EQ(parsed("1e5.5"), "{100000 0.5}");
    EXPECT_EQ(parsed(".5 a.b"), "{0.5 (. a b)}");
    // The first comparison is complete; the spaced pair is two tokens, and the > stands where an
    // operand is needed.
    EXPECT_EQ(parsed("a <> b a < > b"), "error: line 1: unexpected \">\"");
    // A backslash in a script string is an ordinary character, so the two characters \n stay as
    // they are.
    EXPECT_EQ(parsed("\"a\\nb\""), "{\"a\\nb\"}");
    EXPECT_EQ(parsed("é1 = 2"), "{(= é1 2)}");
    // Parsing ends at the first error; the second parenthesis is not reported.
    EXPECT_EQ(parsed(")\n)"), "error: line 1: unexpected \")\"");
    const auto tokens = tokenize("a\nb");
    ASSERT_TRUE(tokens);
    // Three tokens for the text, the End, and one more between b and End.
    ASSERT_EQ(tokens->size(), 5u);
    EXPECT_EQ((*tokens)[1].kind, Token::Kind::LineBreak);
    EXPECT_EQ((*tokens)[1].line, 2u);
    EXPECT_EQ((*tokens)[4].kind, Token::Kind::End);
    EXPECT_EQ((*tokens)[4].line, 2u);
}

TEST(FormCalcParser, Limits) {
    // 1001 operands joined by 1000 operators, the longest chain that is accepted.
    const std::string sum1000 = "a" + repeat(" + a", 1000);
    EXPECT_TRUE(parse_script(sum1000));
    EXPECT_EQ(parsed(sum1000 + " + a"), "error: line 1: an expression is too long");
    // The length is counted per expression, so two sums at the limit pass in one script.
    EXPECT_TRUE(parse_script(sum1000 + "\n" + sum1000));
    // Parentheses leave no node in the tree but do count as depth: 30 pass and 31 do not.
    EXPECT_EQ(parsed(repeat("(", 30) + "x" + repeat(")", 30)), "{x}");
    EXPECT_EQ(parsed(repeat("(", 31) + "x" + repeat(")", 31)),
              "error: the script is nested too deeply");
    // Stacked signs nest as well, although no bracket is involved.
    EXPECT_EQ(parsed(repeat("-", 200) + "x"), "error: the script is nested too deeply");
    // None of the 70 ifs is closed, yet the depth is reported, because it is reached before the
    // missing endif could be noticed.
    EXPECT_EQ(parsed(repeat("if 1 then ", 70)), "error: the script is nested too deeply");
    // A chain of members counts towards the length and not the depth, hence the other message,
    // this time with a line number.
    EXPECT_EQ(parsed("a" + repeat(".b", 1001)), "error: line 1: an expression is too long");

    // Exactly the limit is accepted, without counting the quotes; one byte more is refused.
    const std::string longest(kMaxStringBytes, 'x');
    EXPECT_TRUE(parse_script("\"" + longest + "\""));
    EXPECT_EQ(parsed("\"" + longest + "x\""), "error: line 1: a string is too long");
}

}  // namespace
}  // namespace folionix::js::formcalc
