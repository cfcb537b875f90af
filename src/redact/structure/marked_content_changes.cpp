/*
 * Compares marked content before and after redaction by MCID. `marked_content_by_mcid` replays the
 * parsed operations against a stack of open sequences and gathers, for each MCID, the rewritten
 * bytes and whether something is painted. `compare_marked_content` builds this map for both
 * contents with the same resources and reports the differences.
 */
#include "redact/structure/marked_content_changes.hpp"

#include <optional>
#include <vector>

#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "content/parse.hpp"

namespace folionix::redact {

namespace {

bool is_nonempty_string(const cos::Object& object) {
    const cos::String* string = object.as_string();
    return string != nullptr && !string->bytes.empty();
}

// Judged from the operator and its operands alone. Colour, clipping and text rendering mode are
// not considered, so invisible text still counts as painting.
bool paints(const content::Operation& op) {
    static constexpr std::string_view kAlways[] = {"B",  "F",  "S",  "b",  "f",  "s",
                                                   "B*", "b*", "f*", "Do", "BI", "sh"};
    for (const std::string_view name : kAlways) {
        if (op.op == name)
            return true;
    }
    // The string is the last operand in all three: `0 0 () "` paints nothing, `0 0 (a) "` does.
    if (op.op == "Tj" || op.op == "'" || op.op == "\"")
        return !op.operands.empty() && is_nonempty_string(op.operands.back());
    if (op.op == "TJ") {
        const cos::Array* parts = op.operands.empty() ? nullptr : op.operands.front().as_array();
        if (parts == nullptr)
            return false;
        // Numbers in the array just move the text position, so `[() -120]` paints nothing and
        // `[-120 (a)]` does.
        for (const cos::Object& part : *parts) {
            if (is_nonempty_string(part))
                return true;
        }
    }
    return false;
}

}  // namespace

MarkedContentMap marked_content_by_mcid(const cos::Document& document,
                                        const cos::Dictionary& resources, cos::ByteView content) {
    const cos::Dictionary properties = a11y::child_dictionary(document, resources, "Properties");
    const content::ParsedContent parsed = content::parse(content);
    MarkedContentMap map;
    std::vector<std::optional<std::int64_t>> open;
    for (const content::Operation& op : parsed.operations) {
        if (op.op == "EMC") {
            // An EMC with nothing open is ignored.
            if (!open.empty())
                open.pop_back();
        } else if (op.op == "BMC") {
            // A sequence without an MCID still takes a place on the stack, so that its EMC does
            // not close the one around it.
            open.push_back(std::nullopt);
        } else if (op.op == "BDC") {
            const std::optional<std::int64_t> mcid =
                a11y::operation_mcid(document, properties, op.operands);
            // Makes an entry even if the sequence turns out empty, which lets the comparison tell
            // an empty sequence from one that is gone.
            if (mcid)
                map.try_emplace(*mcid);
            open.push_back(mcid);
        } else {
            cos::Bytes written;
            op.write_to(written);
            const bool painting = paints(op);
            // With MCID 1 open and MCID 2 nested in it, `(a) Tj` is added to both entries.
            for (const std::optional<std::int64_t>& mcid : open) {
                if (!mcid)
                    continue;
                MarkedContent& entry = map[*mcid];
                entry.operations.insert(entry.operations.end(), written.begin(), written.end());
                entry.paints = entry.paints || painting;
            }
        }
    }
    return map;
}

MarkedContentChanges compare_marked_content(const cos::Document& document,
                                            const cos::Dictionary& resources, cos::ByteView before,
                                            cos::ByteView after) {
    const MarkedContentMap old_map = marked_content_by_mcid(document, resources, before);
    const MarkedContentMap new_map = marked_content_by_mcid(document, resources, after);
    MarkedContentChanges changes;
    // Goes through the old MCIDs, so one found just in the new content is not reported.
    for (const auto& [mcid, content] : old_map) {
        const auto now = new_map.find(mcid);
        if (now == new_map.end()) {
            changes.changed.insert(mcid);
            changes.unpainted.insert(mcid);
            continue;
        }
        if (now->second.operations != content.operations)
            changes.changed.insert(mcid);
        // A sequence that painted nothing before either is listed here too, even when its
        // operations are unchanged.
        if (!now->second.paints)
            changes.unpainted.insert(mcid);
    }
    return changes;
}

}  // namespace folionix::redact
