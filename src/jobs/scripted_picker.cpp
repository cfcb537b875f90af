/*
 * Plays file dialogs from the answer lines of a script, with used_ as the index of the next one.
 * preset_paths looks at that line first and advances only when it yields paths; show takes
 * whatever line is next and acts it out. Both look up and advance under one lock, so two dialogs
 * cannot get the same answer.
 */
#include "jobs/scripted_picker.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/zenity_picker.hpp"
#include "log/log.hpp"

namespace folionix::jobs {

namespace {

// A script is a short list of answers; anything larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

std::optional<std::string> answer_line(const std::filesystem::path& script, std::size_t index) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(script, ec);
    // A missing script fails here too, and so reads as having no answer left.
    if (ec || size > kMaxScriptBytes) return std::nullopt;
    std::ifstream in(script, std::ios::binary);
    std::string line;
    std::size_t seen = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // Only answer lines are counted: with "# x", "cancel", "/a", index 1 gives "/a".
        if (seen++ == index) return line;
    }
    return std::nullopt;
}

bool is_played_answer(std::string_view line) {
    return line == "cancel" || line == "fail" || line == "wait";
}

// Takes its own copy of the line, since "/a\t/b" is rewritten to "/a\n/b" before parsing.
std::vector<std::filesystem::path> answer_paths(DialogKind kind, std::string line) {
    for (char& c : line) {
        if (c == '\t') c = '\n';
    }
    return parse_picker_output(kind, line);
}

}  // namespace

std::optional<std::vector<std::filesystem::path>> ScriptedPicker::preset_paths(
    const DialogRequest& request) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> line = answer_line(script_, used_);
    if (!line || is_played_answer(*line)) return std::nullopt;
    std::vector<std::filesystem::path> paths = answer_paths(request.kind, std::move(*line));
    // A line that yields no path stays unused, so show() meets it again.
    if (paths.empty()) return std::nullopt;
    ++used_;
    return paths;
}

DialogAnswer ScriptedPicker::show(const DialogRequest& request, DialogControl& control) {
    std::optional<std::string> line;
    {
        // The lock ends with this block; held through a "wait" answer, it would block used() and
        // every other dialog.
        std::lock_guard lock(mutex_);
        line = answer_line(script_, used_);
        if (line) ++used_;
    }
    // Checked after the answer is taken, so a dialog that was already stopped still uses up its
    // line.
    if (control.stopped()) return std::unexpected(std::string("the file dialog was stopped"));
    if (!line) {
        log::warn("jobs", "no scripted answer left for the file dialog \"{}\"", request.title);
        return std::vector<std::filesystem::path>{};
    }
    if (*line == "cancel") return std::vector<std::filesystem::path>{};
    if (*line == "fail") return std::unexpected(std::string("the scripted file dialog failed"));
    if (*line == "wait") {
        control.wait_until_stopped();
        return std::unexpected(std::string("the file dialog was stopped"));
    }
    return answer_paths(request.kind, std::move(*line));
}

std::size_t ScriptedPicker::used() const {
    std::lock_guard lock(mutex_);
    return used_;
}

}  // namespace folionix::jobs
