#pragma once

#include <cstdint>
#include <optional>

#include "cos/error.hpp"
#include "cos/lexer.hpp"
#include "cos/object.hpp"

namespace folionix::cos {

// The syntax of a classic cross-reference table, shared by the reader that keeps the table for
// reading on demand and the parser that reads every entry; each plugs its own rules in.
class XrefTableVisitor {
  public:
    enum class Step : std::uint8_t { Continue, Decline };

    struct Subsection {
        std::uint32_t declared_first = 0;
        std::uint32_t first = 0;  // after the correction of tables numbered from 1
        std::uint32_t count = 0;
    };

    struct Entry {
        std::uint32_t number = 0;
        std::uint64_t token_start = 0;  // where the offset token begins
        ByteView generation_token;
        bool free = false;
        std::uint64_t offset = 0;  // in-use entries only
    };

    // Lines written the usual way one after another (see plain_line_run): `count` entries
    // numbered from `first_number`, the first at `at` in `bytes`, each kPlainLineLength long.
    struct PlainRun {
        std::uint32_t first_number = 0;
        std::uint64_t at = 0;
        std::uint32_t count = 0;
    };

    virtual Step subsection(const Subsection& subsection) = 0;
    virtual Step entry(const Entry& entry) = 0;
    // Unless a reader takes a run at once, each of its lines is handed to entry() in turn.
    virtual Step plain_run(const PlainRun& run, ByteView bytes);

  protected:
    ~XrefTableVisitor() = default;
};

// Reads the subsections and entry lines that follow the keyword `xref` (the lexer stands after
// it) up to and including the trailer dictionary. Gives the trailer, none when the visitor
// declined, or the first syntax error.
Result<std::optional<Dictionary>> walk_xref_table(parser::Lexer& lexer, XrefTableVisitor& visitor);

}  // namespace folionix::cos
