#include "edit/text/content_rewrite.hpp"

namespace folionix::edit {
namespace {

bool is_white_before(const content::JoinedContent& joined, std::uint64_t at) {
    if (at == 0 || at > joined.bytes.size())
        return true;
    const std::uint8_t byte = joined.bytes[at - 1];
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

cos::Bytes written(const content::JoinedContent& joined, std::uint64_t at,
                   const std::vector<content::Operation>& operations) {
    cos::Bytes bytes;
    if (operations.empty())
        return bytes;
    if (!is_white_before(joined, at))
        bytes.push_back('\n');
    for (const content::Operation& op : operations)
        op.write_to(bytes);
    return bytes;
}

}  // namespace

std::vector<content::Operation> next_line_moves(const content::Operation& show) {
    std::vector<content::Operation> out;
    if (show.op == "\"") {
        const auto& ops = show.operands;
        out.push_back(content::Operation::make(
            "Tw", {ops.size() >= 1 ? ops[0] : cos::Object(std::int64_t{0})}));
        out.push_back(content::Operation::make(
            "Tc", {ops.size() >= 2 ? ops[1] : cos::Object(std::int64_t{0})}));
    }
    if (show.op == "'" || show.op == "\"")
        out.push_back(content::Operation::make("T*", {}));
    return out;
}

std::vector<cos::Bytes> insert_and_remove_operations(
    const content::JoinedContent& joined, const std::vector<content::Operation>& operations,
    std::size_t insert_at, std::vector<content::Operation> new_operations,
    const OperationSet& remove) {
    std::vector<content::Replacement> replacements;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const content::Span span = operations[i].span;
        if (i == insert_at) {
            const std::uint64_t end = remove.contains(i) ? span.end : span.start;
            replacements.push_back({span.start, end, written(joined, span.start, new_operations)});
        } else if (remove.contains(i)) {
            replacements.push_back(
                {span.start, span.end, written(joined, span.start, next_line_moves(operations[i]))});
        }
    }
    return content::splice_streams(joined, replacements);
}

}  // namespace folionix::edit
