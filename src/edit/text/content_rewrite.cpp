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
            replacements.push_back({span.start, span.end, {}});
        }
    }
    return content::splice_streams(joined, replacements);
}

}  // namespace folionix::edit
