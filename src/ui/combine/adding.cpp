/*
 * Fills the combine list from inputs already in memory and finds candidate files in a folder.
 * add_files converts and checks the inputs before it touches the list, so an undo step is recorded
 * only when there is something to append. The folder scan only collects paths and is bounded by
 * depth, entries looked at and files found.
 */
#include "ui/combine/adding.hpp"

#include <algorithm>
#include <system_error>

#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/combine/input_check.hpp"
#include "ui/combine/list_actions.hpp"
#include "ui/combine/natural_order.hpp"

namespace folionix::ui::combine {

namespace {

// Drops a leading file name from the error: for "a.pdf", "a.pdf: bad header" becomes "bad header".
std::string error_text(const engine::Error& error, std::string_view name) {
    std::string text =
        error.kind() == engine::Error::Kind::Message ? error.text() : error.to_string();
    const std::string prefix = std::string(name) + ": ";
    if (text.starts_with(prefix))
        text.erase(0, prefix.size());
    return text;
}

}  // namespace

std::optional<std::string> add_files(CombineState& state, std::vector<AddInput> inputs,
                                      const engine::Clock& clock) {
    // Holds one message only, so with several refused files the last one's is returned.
    std::optional<std::string> message;
    std::vector<CombineEntry> added;
    for (AddInput& input : inputs) {
        CombineEntry entry;
        entry.source = input.source;
        entry.name = input.name;
        entry.note = input.note;
        entry.input_bytes = input.bytes;
        entry.modified = input.modified;
        InputCheck check;
        auto pdf = engine::combine_input_pdf(input.name, input.bytes, clock);
        if (!pdf) {
            // Without a converted PDF the entry carries the input's own bytes, and the check
            // records the problem.
            entry.bytes = input.bytes;
            check = unreadable_security(error_text(pdf.error(), input.name));
        } else {
            entry.bytes = *pdf;
            CheckOutcome outcome = check_input(entry.bytes, std::nullopt);
            // Only this input is left out; the remaining ones are still processed.
            if (std::holds_alternative<WrongPassword>(outcome)) {
                message = i18n::fill_placeholders(
                    i18n::tr("Couldn't add {name}: {e}"),
                    {{"name", input.name}, {"e", i18n::tr("the password is wrong")}});
                continue;
            }
            if (const auto* failed = std::get_if<CheckFailed>(&outcome)) {
                check = unreadable_security(failed->message);
            } else {
                // The other two outcomes are handled above, so InputCheck is the one left;
                // std::get would throw on anything else.
                check = std::move(std::get<InputCheck>(outcome));
            }
        }
        update_entry(entry, std::move(check), std::nullopt);
        added.push_back(std::move(entry));
    }
    if (!added.empty()) {
        // Recorded before the list changes, so undoing returns to the list without these files.
        state.record_undo();
        for (CombineEntry& entry : added) {
            // Ids are taken only now, so refused inputs use none up.
            entry.id = state.take_id();
            entry.file_key = entry.id;
            state.files.push_back(std::move(entry));
        }
        // Order 2 leaves the new entries at the end; with another order the whole list is sorted
        // again.
        if (state.sort_order != 2)
            sort_files(state, state.sort_column, state.sort_order);
    }
    // The workspace opens even when no input was added.
    state.open = true;
    state.active = true;
    return message;
}

namespace {

constexpr int kMaxFolderDepth = 16;
// Entries looked at before a walk gives up on the rest of a huge tree.
constexpr std::size_t kMaxWalkedEntries = 20000;

bool supported_file_name(const std::string& name) {
    if (name.empty() || name == "..")
        return false;
    // The last dot counts, so "a.tar.pdf" is tested as "pdf". A name whose only dot is its first
    // character, such as ".pdf", has no extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    return is_supported_extension(std::string_view(name).substr(dot + 1));
}

}  // namespace

FolderFiles scan_combine_folder(const std::filesystem::path& folder, bool subfolders,
                                std::size_t limit) {
    namespace fs = std::filesystem;
    FolderFiles found;
    // The walk uses its own stack instead of recursion; the starting folder has depth 0.
    std::vector<std::pair<fs::path, int>> stack{{folder, 0}};
    std::size_t walked = 0;
    while (!stack.empty() && !found.cut_short) {
        const auto [current, depth] = stack.back();
        stack.pop_back();
        std::error_code ec;
        fs::directory_iterator it(current, ec);
        // A folder that can't be opened is passed over without marking the result as cut short.
        if (ec)
            continue;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            // The count covers all entries in all folders, not just supported files. Passing it
            // ends the whole walk, while a read error ends only this folder.
            if (ec || ++walked > kMaxWalkedEntries) {
                found.cut_short = found.cut_short || walked > kMaxWalkedEntries;
                break;
            }
            const fs::path path = it->path();
            const std::string name = path.filename().string();
            std::error_code status_ec;
            // Doesn't follow links, so a linked folder isn't seen as a directory and can't lead
            // the walk in a circle.
            const fs::file_status status = fs::symlink_status(path, status_ec);
            if (status_ec)
                continue;
            if (fs::is_directory(status)) {
                if (subfolders && !name.starts_with(".") && depth < kMaxFolderDepth)
                    stack.emplace_back(path, depth + 1);
                continue;
            }
            if (!supported_file_name(name) || fs::is_symlink(status))
                continue;
            // Tested only when a further supported file turns up, so a folder with exactly `limit`
            // files isn't reported as cut short.
            if (found.paths.size() >= limit) {
                found.cut_short = true;
                break;
            }
            found.paths.push_back(path);
        }
    }
    // Sorting follows the walk, so a cut result holds the files met first, not the first in
    // natural order.
    std::ranges::sort(found.paths, [](const fs::path& a, const fs::path& b) {
        return natural_compare(a.string(), b.string()) < 0;
    });
    return found;
}

std::string folder_display_name(const std::filesystem::path& folder) {
    std::filesystem::path trimmed = folder;
    // A trailing separator leaves the file name empty: "/docs/scans/" is first reduced to
    // "/docs/scans", which gives "scans".
    if (!trimmed.has_filename() && trimmed.has_parent_path() && trimmed != trimmed.root_path())
        trimmed = trimmed.parent_path();
    const std::string name = trimmed.filename().string();
    return name.empty() ? folder.string() : name;
}

}  // namespace folionix::ui::combine
