/*
 * Ranks commands and catalogue tools against the typed query and carries the palette's open state,
 * query and selection from frame to frame. Unless Escape closes the palette, run_frame folds the
 * query, rebuilds the rows from both tables and then settles the selection, so State holds a row
 * number but no rows. Matching folds only the label side, so build_entries and fuzzy_match must be
 * given a query that fold_query has already prepared. activate ends the cycle by turning the
 * chosen row into names to open or run.
 */
#include "ui/palette/command_palette.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "engine/commands/command_table.hpp"
#include "engine/commands/tools_catalogue.hpp"

namespace folionix::ui::palette {
namespace {

// The bytes are a view into the text given to code_points, so that text must outlive the list.
struct CodePoint {
    std::string_view bytes;
    bool white_space = false;
};

// The text split into its characters, each as its UTF-8 bytes.
std::vector<CodePoint> code_points(std::string_view text) {
    std::vector<CodePoint> out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < size;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // Moves `at` past one character. Malformed bytes decode to U+FFFD, so the loop still
        // advances, while the slice stored below keeps the original bytes for searching.
        U8_NEXT_OR_FFFD(bytes, at, size, c);
        out.push_back(
            {text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)),
             u_isUWhiteSpace(c) != 0});
    }
    return out;
}

std::string tr(const Sources& sources, std::string_view english) {
    return sources.translate ? sources.translate(english) : std::string(english);
}

// Replaces the first placeholder only; a pattern without one comes back unchanged.
std::string fill_action(std::string pattern, std::string_view action) {
    constexpr std::string_view kPlaceholder = "{action}";
    if (const auto at = pattern.find(kPlaceholder); at != std::string::npos) {
        pattern.replace(at, kPlaceholder.size(), action);
    }
    return pattern;
}

// The English label in the interface language. "Undo …" and "Redo …" are built from their
// pattern so that the action's own name is translated too.
std::string shown_label(const Sources& sources, std::string_view english) {
    for (std::string_view word : {std::string_view("Undo"), std::string_view("Redo")}) {
        // The length test comes first because it guards the index after the word. A bare "Undo" or
        // a label such as "Undone" is skipped here and translated whole at the end.
        if (english.size() <= word.size() || !english.starts_with(word) ||
            english[word.size()] != ' ') {
            continue;
        }
        const std::string rest = tr(sources, english.substr(word.size() + 1));
        const std::string pattern = std::string(word) + " {action}";
        const std::string translated = tr(sources, pattern);
        // A pattern that comes back unchanged counts as untranslated, so the word and the action
        // are translated separately and joined with a space.
        if (translated != pattern)
            return fill_action(translated, rest);
        return tr(sources, word) + " " + rest;
    }
    return tr(sources, english);
}

// The first candidate text that matches, with the id fallback's penalty.
std::optional<std::uint64_t> match_any(std::string_view folded_query, const Sources& sources,
                                       std::initializer_list<std::string_view> labels,
                                       std::string_view id) {
    // The first label that matches decides, even if a later one would score lower, so the order of
    // the list matters.
    for (std::string_view label : labels) {
        if (auto score = fuzzy_match(label, folded_query, sources.fold, sources.right_to_left)) {
            return score;
        }
    }
    if (auto score = fuzzy_match(id, folded_query, sources.fold, sources.right_to_left)) {
        // An id hit at offset 3 scores 53 and still beats a scattered label match at 100; a
        // scattered id match scores 150 and comes behind both.
        return *score + kIdPenalty;
    }
    return std::nullopt;
}

bool is_registry_command(std::string_view id) {
    return std::any_of(engine::COMMANDS.begin(), engine::COMMANDS.end(),
                       [&](const engine::CommandSpec& spec) { return spec.id == id; });
}

void append_commands(std::string_view folded_query, const Sources& sources,
                     std::vector<Entry>& entries) {
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        const std::string english =
            sources.english_label ? sources.english_label(spec) : std::string(spec.label);
        const std::string shown = shown_label(sources, english);
        const auto score = match_any(folded_query, sources, {shown, english}, spec.id);
        if (!score)
            continue;
        Entry entry;
        entry.score = *score;
        entry.label = shown;
        // A shortcut takes the place of the menu name; "Command" appears only when the command has
        // neither.
        entry.detail = spec.shortcut ? engine::shortcut_text(*spec.shortcut)
                                     : tr(sources, spec.group.value_or("Command"));
        entry.icon = spec.icon;
        // The group stays unset, so activating this row invokes the command without opening the
        // tools panel.
        entry.id = spec.id;
        entry.enabled = sources.enabled ? sources.enabled(spec) : true;
        entries.push_back(std::move(entry));
    }
}

void append_tools(std::string_view folded_query, const Sources& sources,
                  std::vector<Entry>& entries) {
    for (const engine::ToolGroup& group : engine::TOOLS_CATALOGUE) {
        const std::string title = tr(sources, group.title);
        std::optional<std::uint64_t> group_score =
            fuzzy_match(title, folded_query, sources.fold, sources.right_to_left);
        // The English title is tried only when the translated one fails, so an English query still
        // finds the group in another interface language.
        if (!group_score) {
            group_score =
                fuzzy_match(group.title, folded_query, sources.fold, sources.right_to_left);
        }
        // A matching title adds only the group's own row; its tools are matched by their own texts
        // below.
        if (group_score) {
            const engine::ToolStatus status = engine::tools_catalogue::status_of(group);
            entries.push_back(Entry{*group_score, title, tr(sources, "Tool"), group.icon, group.id,
                                    std::nullopt, status.is_available()});
        }
        for (const engine::ToolSection& section : group.sections) {
            for (const engine::ToolEntry& tool : section.tools) {
                // The command's own row stands for it.
                if (is_registry_command(tool.command))
                    continue;
                const std::string label = tr(sources, tool.label);
                const auto score =
                    match_any(folded_query, sources, {label, tool.label}, tool.command);
                if (!score)
                    continue;
                // Only tools without a registry command get here, so this is the table's status.
                const engine::ToolStatus status = engine::tools_catalogue::status_of(tool);
                // The extra point puts a tool behind a command or group with an equal hit: a tool
                // matched at offset 0 scores 1.
                entries.push_back(Entry{*score + 1, label, title, tool.icon, group.id, tool.command,
                                        status.is_available()});
            }
        }
    }
}

// Points on the edge count as inside.
bool outside(const Rect& area, const Point& p) {
    return p.x < area.x0 || p.x > area.x1 || p.y < area.y0 || p.y > area.y1;
}

}  // namespace

// Without a fold function the trimmed query is used as typed, which makes matching case-sensitive.
std::string fold_query(std::string_view query, const Fold& fold) {
    const std::string_view trimmed = base::trim_white_space(query);
    return fold ? fold(trimmed) : std::string(trimmed);
}

std::optional<std::uint64_t> fuzzy_match(std::string_view text, std::string_view folded_query,
                                         const Fold& fold, bool right_to_left) {
    // An empty query matches every text with the best score, so an untouched text field still
    // gives a full list.
    if (folded_query.empty())
        return 0;
    const std::string folded = fold ? fold(text) : std::string(text);
    if (const auto at = folded.find(folded_query); at != std::string::npos)
        return at;

    const std::vector<CodePoint> query = code_points(folded_query);
    const bool has_space =
        std::any_of(query.begin(), query.end(), [](const CodePoint& c) { return c.white_space; });
    if (right_to_left && has_space) {
        // Words of a right-to-left query may be typed in another order than the label has them.
        std::optional<std::uint64_t> first;
        // Each word is searched from the start of the label, and the lowest offset becomes the
        // score. For "alpha beta" and the query "beta al", the words are found at 6 and 0, so the
        // score is 0. One missing word sends the query on to the scattered test.
        bool all = true;
        std::string word;
        const auto take_word = [&] {
            if (word.empty())
                return;
            const auto at = folded.find(word);
            if (at == std::string::npos) {
                all = false;
            } else if (!first || at < *first) {
                first = at;
            }
            word.clear();
        };
        for (const CodePoint& c : query) {
            if (c.white_space) {
                take_word();
            } else {
                word += c.bytes;
            }
        }
        // The last word has no white space after it to trigger the check, so it is taken here.
        take_word();
        if (all && first)
            return first;
    }

    // Each character is searched for after the end of the previous hit, so order counts and no
    // character is used twice. "rtp" matches "rotate page" at 0, 2 and 7. Taking the earliest hit
    // leaves the most text for the rest.
    std::size_t from = 0;
    for (const CodePoint& c : query) {
        const auto at = folded.find(c.bytes, from);
        if (at == std::string::npos)
            return std::nullopt;
        from = at + c.bytes.size();
    }
    return kScatteredScore;
}

std::vector<Entry> build_entries(std::string_view folded_query, const Sources& sources) {
    std::vector<Entry> entries;
    append_commands(folded_query, sources, entries);
    append_tools(folded_query, sources, entries);
    // The sort must be stable: rows equal in score and enabled state keep the order they were
    // appended in, commands before tools.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score)
            return a.score < b.score;
        return a.enabled && !b.enabled;
    });
    // Cutting only after the sort matters because tools are appended last, and an earlier cut
    // could drop better matches.
    if (entries.size() > kMaxRows)
        entries.resize(kMaxRows);
    return entries;
}

Frame run_frame(State& state, const FrameInput& input, const Sources& sources) {
    if (input.escape) {
        state.open = false;
        return {};
    }
    const std::string folded = fold_query(state.query, sources.fold);
    Frame frame;
    frame.entries = build_entries(folded, sources);

    // With no rows this is 0, and so is the selection; frame.selected is an index only when
    // entries is not empty.
    const std::size_t last = frame.entries.empty() ? 0 : frame.entries.size() - 1;
    // A stored row counts only for the folded query it was chosen under. Adding a trailing space
    // folds to the same query and keeps the row; another letter goes back to row 0. The clamp
    // below covers a list that has become shorter.
    const std::size_t stored = state.selected_query == folded ? state.selected : 0;
    std::size_t selected = std::min(stored, last);
    state.selected_query = folded;
    // One step per frame, however many presses arrived.
    if (input.arrow_down) {
        // The selection stops at either end instead of wrapping, and Arrow Down wins when both
        // arrows arrive in one frame.
        selected = std::min(selected + 1, last);
    } else if (input.arrow_up && selected > 0) {
        --selected;
    }
    state.selected = selected;

    // Without an area from the previous frame or a known pointer position, a press closes nothing.
    if (input.last_area && input.primary_press && input.pointer &&
        outside(*input.last_area, *input.pointer)) {
        state.open = false;
        state.query.clear();
        return {};
    }
    frame.show = true;
    frame.selected = selected;
    return frame;
}

Activation activate(State& state, const Entry& entry) {
    state.open = false;
    state.query.clear();
    // The names are copied into strings of their own, so the result does not depend on the row's
    // views.
    Activation activation;
    if (entry.group)
        activation.open_tool_group = std::string(*entry.group);
    if (entry.id)
        activation.invoke = std::string(*entry.id);
    return activation;
}

}  // namespace folionix::ui::palette
