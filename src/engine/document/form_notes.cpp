#include "engine/document/form_notes.hpp"

#include <fmt/format.h>

namespace folionix::engine {
namespace {

void add_phrase(std::string& out, std::uint64_t count, const char* one, const char* many) {
    if (count == 0)
        return;
    if (!out.empty())
        out += ", ";
    out += fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

std::string script_change_summary(const ScriptChanges& changes) {
    std::string out;
    add_phrase(out, changes.values, "field value", "field values");
    add_phrase(out, changes.rows, "added or removed row", "added or removed rows");
    add_phrase(out, changes.objects, "shown, hidden or locked object",
               "shown, hidden or locked objects");
    return out;
}

std::vector<std::string> xfa_removed_notes(std::span<const std::string> notes) {
    std::vector<std::string> out;
    out.reserve(notes.size());
    for (const std::string& note : notes)
        out.push_back("XFA removed: " + note);
    return out;
}

}  // namespace folionix::engine
