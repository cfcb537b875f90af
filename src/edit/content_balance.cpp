/*
 * Works out whether a page's streams hand back the graphics state they started with, so that a
 * mark can be put on top of them. scan_content_balance decodes the streams, joins and parses them
 * as one content, then walks the operations once while ScanState tracks open q, text, path and
 * marked content. An operation can cross a stream border, so byte offsets are mapped back to
 * stream indices. wrap_close_bytes writes the closing format that is_wrap_close recognises, so the
 * two must change together.
 */
#include "edit/content_balance.hpp"

#include <string_view>

#include "content/joined_content.hpp"
#include "content/parse.hpp"
#include "cos/stream_data.hpp"
#include "edit/page_mark_kind.hpp"

namespace folionix::edit {
namespace {

constexpr std::string_view kCloseTail = "\nQ %Folionix\n";

// Decodes strictly within the budget: a damaged stream must not pass as shorter, balanced content.
std::optional<cos::Bytes> decode_within(const cos::Stream& stream, std::uint64_t budget) {
    auto decoded = stream.filter_chain().size() <= 1 ? stream.decode_first_filter(budget)
                                                     : stream.decode_strict();
    // A result exactly as large as the budget is refused too, because the caller subtracts size +
    // 1: with a budget of 10 the largest accepted size is 9, which leaves 0 and never wraps
    // around.
    if (!decoded || decoded->size() >= budget)
        return std::nullopt;
    return std::move(*decoded);
}

struct ScanState {
    std::vector<std::size_t> saves;  // stream index of each open q
    std::uint32_t marked_depth = 0;
    // Once the nesting limit is hit this stays false, marked content is no longer counted and the
    // result is unbalanced.
    bool marked_valid = true;
    bool in_text = false;
    bool path_open = false;
    bool malformed = false;
    // An operator ran with no q open, so what it set may last past the end of the content;
    // single-letter path and painting operators, q and Q don't count.
    bool drawn_outside = false;
    // The latest stream that starts while nothing is open and nothing has been drawn outside a q.
    std::size_t wrap_index = 0;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
};

// Operands are checked from the end, so extra ones in front do no harm: BDC needs a name second
// from last, BMC a name last. Without it the operator doesn't raise the depth.
bool is_marked_begin(const content::Operation& op) {
    const auto& args = op.operands;
    if (op.op == "BDC")
        return args.size() >= 2 && args[args.size() - 2].as_name().has_value();
    if (op.op == "BMC")
        return !args.empty() && args.back().as_name().has_value();
    return false;
}

}  // namespace

bool is_wrap_close(cos::ByteView bytes) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool any_marked = false;
    while (rest.starts_with("\nEMC")) {
        rest.remove_prefix(4);
        any_marked = true;
    }
    // The size test keeps the tail's own Q from being taken. For "\nEMC\nQ\nQ %Folionix\n", 15
    // bytes are left after the EMC; one Q is removed and the remaining 13 equal the tail.
    while (rest.size() > kCloseTail.size() && rest.starts_with("\nQ"))
        rest.remove_prefix(2);
    if (rest == kCloseTail)
        return true;
    return !any_marked && rest == kCloseTail.substr(1);
}

// For (1, 1) the text is "\nEMC\nQ\nQ %Folionix\n": the first Q closes the content's own q, the
// last one closes the wrap's.
cos::Bytes wrap_close_bytes(std::uint32_t open_marked, std::uint32_t open_saves) {
    std::string text;
    for (std::uint32_t i = 0; i < open_marked; ++i)
        text += "\nEMC";
    for (std::uint32_t i = 0; i < open_saves; ++i)
        text += "\nQ";
    text += kCloseTail;
    return cos::Bytes(text.begin(), text.end());
}

ContentBalance scan_content_balance(const cos::Document& document,
                                    const std::vector<cos::Object>& content_refs) {
    const UnbalancedContent unknown{0, 0};
    if (content_refs.size() > kMaxScannedStreams)
        return unknown;

    std::vector<cos::Bytes> decoded;
    std::vector<bool> is_wrap;
    decoded.reserve(content_refs.size());
    std::uint64_t budget = kScanDecodeBudget;
    for (const cos::Object& element : content_refs) {
        const cos::SharedObject object = document.resolve(element);
        const cos::Stream* stream = object->as_stream();
        if (!stream)
            return unknown;
        auto bytes = decode_within(*stream, budget);
        if (!bytes)
            return unknown;
        budget -= bytes->size() + 1;
        is_wrap.push_back(stream->dict.get_name("FXMark") ==
                          std::optional<std::string_view>("Wrap"));
        decoded.push_back(std::move(*bytes));
    }
    if (decoded.empty())
        return BalancedContent{};

    const content::JoinedContent joined = content::JoinedContent::make(decoded);
    const content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
    // The parser skips what it cannot read; skipped content may hide a q or a BT.
    if (parsed.skipped > 0 || parsed.operations.size() > kMaxScannedOperations)
        return unknown;
    const std::vector<content::CommentFlags> flags = content::pad_u16(joined, parsed);

    const auto stream_of = [&](std::uint64_t offset) {
        return std::min(content::stream_index_of(joined, offset), decoded.size() - 1);
    };
    const auto decoded_is = [&](std::size_t i, std::string_view text) {
        return std::string_view(reinterpret_cast<const char*>(decoded[i].data()),
                                decoded[i].size()) == text;
    };

    ScanState s;
    std::optional<std::size_t> previous_last;
    for (const content::Operation& op : parsed.operations) {
        const std::size_t t = stream_of(op.span.start);
        // The span's end is exclusive, so its last byte is at end - 1; an empty span has no last
        // byte and uses its start.
        const std::size_t u =
            stream_of(op.span.end > op.span.start ? op.span.end - 1 : op.span.start);
        if (s.saves.empty() && s.marked_valid && s.marked_depth == 0 && !s.in_text &&
            !s.path_open && !s.drawn_outside && (!previous_last || t > *previous_last) &&
            flags[t][0] == 0) {
            s.wrap_index = t;
        }
        previous_last = u;

        const std::string& name = op.op;
        if (name.size() == 1) {
            const char c = name[0];
            if (std::string_view("mlcvyhW").find(c) != std::string_view::npos) {
                s.path_open = true;
            } else if (std::string_view("BFSbfns").find(c) != std::string_view::npos) {
                s.path_open = false;
            } else if (c == 'q') {
                if (!op.operands.empty() || s.saves.size() >= kMaxOpenSaves) {
                    s.malformed = true;
                } else {
                    s.saves.push_back(t);
                }
            } else if (c == 'Q') {
                if (!op.operands.empty() || s.saves.empty()) {
                    s.malformed = true;
                } else {
                    const std::size_t opened = s.saves.back();
                    s.saves.pop_back();
                    // The FXMark entry alone isn't enough: the bytes must match too, so a marked
                    // stream with different content is not reported as half of a wrap pair.
                    if (is_wrap[opened] && is_wrap[t] && decoded_is(opened, kWrapOpenBytes) &&
                        is_wrap_close(decoded[t])) {
                        s.pairs.emplace_back(opened, t);
                    }
                }
            } else if (s.saves.empty()) {
                s.drawn_outside = true;
            }
            continue;
        }
        if (name.size() == 2) {
            if (name == "B*" || name == "b*" || name == "f*") {
                s.path_open = false;
            } else if (name == "W*" || name == "re") {
                s.path_open = true;
            } else if (name == "BT") {
                if (s.in_text)
                    s.malformed = true;
                s.in_text = true;
            } else if (name == "ET") {
                if (!s.in_text)
                    s.malformed = true;
                s.in_text = false;
            }
        } else if (name.size() == 3 && s.marked_valid) {
            if (is_marked_begin(op)) {
                if (s.marked_depth >= kMaxMarkedDepth) {
                    s.marked_depth = 0;
                    s.marked_valid = false;
                } else {
                    ++s.marked_depth;
                }
            } else if (name == "EMC" && s.marked_depth > 0) {
                --s.marked_depth;
            }
        }
        if (s.saves.empty())
            s.drawn_outside = true;
    }

    if (s.malformed || s.in_text || s.path_open || !s.saves.empty() || !s.marked_valid) {
        // After a Q without a q, for example, the number of open saves means nothing, so malformed
        // content reports 0.
        return UnbalancedContent{s.malformed ? 0 : static_cast<std::uint32_t>(s.saves.size()),
                                 s.marked_depth};
    }
    BalancedContent balanced;
    // Marked content left open doesn't make the content unbalanced: it asks for a wrap, and
    // open_marked tells how many EMC are missing.
    balanced.wrap_needed = s.drawn_outside || flags.back()[1] != 0 || s.marked_depth > 0;
    balanced.wrap_index = s.wrap_index;
    balanced.open_marked = s.marked_depth;
    balanced.wrap_pairs = std::move(s.pairs);
    return balanced;
}

}  // namespace folionix::edit
