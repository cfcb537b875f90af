#include "engine/exchange/entry_matching.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "base/utf8.hpp"

namespace folionix::engine::exchange {
namespace {

// The export writes only fields that hold a value of their own, so only those share a carried
// name with its entries.
bool exported(const forms::Field& field) {
    return field.kind != forms::FieldKind::PushButton && field.kind != forms::FieldKind::Signature;
}

}  // namespace

std::string carried_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        const base::Utf8Step step = base::next_utf8(name, pos);
        const char32_t c = step.valid ? step.code_point : base::kReplacementCharacter;
        const std::string_view bytes = name.substr(pos, step.length);
        pos += step.length;
        if (c == U'\t' || c == U'\n' || c == U'\r') {
            out += ' ';
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else if (step.valid) {
            out += bytes;
        } else {
            base::append_utf8(out, c);
        }
    }
    return out;
}

std::vector<const forms::Field*> match_entries(const std::vector<forms::Field>& listed,
                                               const std::vector<FieldData>& data) {
    std::map<std::string_view, const forms::Field*> by_name;
    std::map<std::string, std::vector<const forms::Field*>> by_carried;
    for (const forms::Field& field : listed) {
        by_name.emplace(field.name, &field);
        if (exported(field))
            by_carried[carried_name(field.name)].push_back(&field);
    }
    // Entries that carry their full name keep their fields to themselves; the others of a
    // collapsed group share out what is left.
    std::vector<std::string> carried;
    carried.reserve(data.size());
    std::set<const forms::Field*> named_fully;
    std::map<std::string_view, std::size_t> collapsed_entries;
    for (const FieldData& entry : data) {
        carried.push_back(carried_name(entry.name));
        if (carried.back() != entry.name) {
            if (const auto exact = by_name.find(entry.name); exact != by_name.end())
                named_fully.insert(exact->second);
        }
    }
    for (std::size_t i = 0; i < data.size(); ++i)
        if (carried[i] == data[i].name)
            ++collapsed_entries[data[i].name];
    std::map<std::string_view, std::vector<const forms::Field*>> shares;
    for (const auto& [name, group] : by_carried) {
        std::vector<const forms::Field*> left;
        for (const forms::Field* field : group)
            if (!named_fully.contains(field))
                left.push_back(field);
        const bool collapsed = std::ranges::any_of(
            left, [&name](const forms::Field* field) { return field->name != name; });
        const auto entries = collapsed_entries.find(name);
        // Only as many entries as fields is the export of them; any other count is a file
        // written by hand, whose names then mean exactly what they say.
        if (collapsed && entries != collapsed_entries.end() && entries->second == left.size())
            shares.emplace(name, std::move(left));
    }
    std::map<std::string_view, std::size_t> shared_out;
    std::vector<const forms::Field*> out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const FieldData& entry = data[i];
        if (const auto share = shares.find(entry.name); share != shares.end()) {
            out.push_back(share->second[shared_out[entry.name]++]);
            continue;
        }
        if (const auto exact = by_name.find(entry.name); exact != by_name.end()) {
            out.push_back(exact->second);
            continue;
        }
        // A name the form lacks may be one field's carried name.
        const auto group = by_carried.find(carried[i]);
        const bool one_name =
            group != by_carried.end() &&
            std::ranges::all_of(group->second, [&group](const forms::Field* field) {
                return field->name == group->second.front()->name;
            });
        out.push_back(one_name ? group->second.front() : nullptr);
    }
    return out;
}

}  // namespace folionix::engine::exchange
