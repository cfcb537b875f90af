#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "js/formcalc/error.hpp"
#include "js/formcalc/syntax.hpp"
#include "js/formcalc/token.hpp"

namespace folionix::js::formcalc {

// Nesting of blocks, expressions and unary operators, and operators in one top-level
// expression: both bound the parser's recursion and the tree's size whatever the script holds.
inline constexpr std::uint64_t kMaxParseDepth = 64;
inline constexpr std::uint64_t kMaxOperators = 1000;

// Tokenizes and parses a whole script; the first failure is the only result.
Result<Block> parse_script(std::string_view source);

// A recursive-descent parser over one script's tokens. Keywords are matched without regard to
// ASCII letter case and are not reserved: where no keyword is looked for, a word is a name.
class Parser {
  public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    // Statements up to the end or up to one of the terminators, which is left unconsumed.
    Result<Block> parse_block(std::initializer_list<std::string_view> terminators);
    Result<ExprPtr> parse_expression();
    const Token& current() const;

  private:
    // One written form of a binary operator (a symbol or a word) and the symbol stored for it.
    struct OperatorForm {
        std::string_view written;
        bool word;
        std::string_view stored;
    };

    Result<ExprPtr> parse_level(std::span<const OperatorForm> forms,
                                Result<ExprPtr> (Parser::*next)());
    Result<Stmt> parse_statement();
    Result<Stmt> parse_if();
    Result<Stmt> parse_for();
    Result<Stmt> parse_foreach();
    Result<Stmt> parse_func();
    Result<ExprPtr> parse_top_expression();
    Result<ExprPtr> parse_and();
    Result<ExprPtr> parse_comparison();
    Result<ExprPtr> parse_additive();
    Result<ExprPtr> parse_multiplicative();
    Result<ExprPtr> parse_unary();
    Result<ExprPtr> parse_primary();
    Result<ExprPtr> parse_postfix(ExprPtr expr);
    Result<IndexSelector> parse_index();

    bool is_keyword(std::string_view keyword) const;
    bool is_operator(std::string_view op) const;
    bool accept_keyword(std::string_view keyword);
    Result<void> expect_keyword(std::string_view keyword);
    Result<void> expect_operator(std::string_view op);
    Result<void> count_operator(std::uint64_t line);
    Result<void> enter();
    void leave();
    void skip_line_breaks();
    const Token& peek(std::size_t ahead) const;
    void advance() { ++position_; }

    const std::vector<Token>& tokens_;
    std::size_t position_ = 0;
    std::uint64_t depth_ = 0;
    std::uint64_t operators_ = 0;
};

}  // namespace folionix::js::formcalc
