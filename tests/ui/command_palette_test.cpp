/*
 * Checks the command palette from query to activation. A query is folded, matched against labels
 * and ids, and turned into rows sorted by score, where a lower score ranks higher and enabled rows
 * come before disabled ones on a tie. The rows mix commands, tool groups and the tools inside
 * groups; a group row has no id. run_frame applies one frame of input to a State that lasts
 * between frames, and activate turns a row into what to run or open and closes the palette.
 */
#include "ui/palette/command_palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "engine/commands/command_table.hpp"

namespace folionix::ui::palette {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Entry
// and not in the unnamed one below. Without it a failed comparison would print raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.score << ", " << e.label << ", " << e.detail << ", " << e.icon << ", "
        << e.group.value_or("-") << ", " << e.id.value_or("-") << ", " << e.enabled << "}";
}

namespace {

std::string ascii_fold(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which plain char can give for UTF-8 bytes. The length does not change, so offsets in
    // the folded text are also offsets in the label.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// English, every command enabled unless named.
Sources english(std::set<std::string_view> disabled = {}) {
    Sources sources;
    sources.fold = ascii_fold;
    // The set is captured by value because the lambda outlives this function and its parameter.
    sources.enabled = [disabled](const engine::CommandSpec& spec) {
        return !disabled.contains(spec.id);
    };
    return sources;
}

// The views point to text the entries refer to, so the result should be used while the entries are
// alive.
std::vector<std::string_view> ids(const std::vector<Entry>& entries) {
    std::vector<std::string_view> out;
    for (const Entry& e : entries)
        out.push_back(e.id.value_or("(group)"));
    return out;
}

TEST(CommandPalette, EmptyQueryListsEnabledCommandsInRegistryOrder) {
    // Without a document only the commands that need none are enabled.
    std::set<std::string_view> disabled;
    std::vector<std::string_view> expected;
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        // The limit applies to the expected rows only: commands past kMaxRows stay enabled, so the
        // test also shows that the list is cut off there.
        if (spec.condition.kind != engine::CommandCondition::Kind::Always) {
            disabled.insert(spec.id);
        } else if (expected.size() < kMaxRows) {
            expected.push_back(spec.id);
        }
    }
    const auto entries = build_entries("", english(disabled));
    EXPECT_EQ(ids(entries), expected);
    EXPECT_EQ(entries[0].detail, "Ctrl+O");
    EXPECT_EQ(entries[1].detail, "File");
}

TEST(CommandPalette, RanksOffsetsThenIdMatchesThenScatteredLetters) {
    struct Case {
        std::string query;
        std::vector<std::pair<std::string_view, std::uint64_t>> first;  // id and score
    };
    // A label match scores its offset. A match in the id scores 50 plus the offset: focus starts
    // at 5 in view.focus_page_input, giving 55. Letters that are merely scattered in order come
    // last with 100. For xlsx, the match starts at 14 in "Spreadsheet (.xlsx)", and the extra one
    // makes 15.
    const std::vector<Case> cases = {
        {"  Open ",
         {{"file.open", 0}, {"file.open_recent", 0}, {"a11y.report", 0}, {"export.pptx", 100}}},
        {"focus", {{"view.focus_page_input", 55}}},
        {"rotate",
         {{"page.rotate", 0},
          {"page.rotate_ccw", 0},
          {"page.rotate_dialog", 0},
          {"comment.export", 100}}},
        // A tool the registry lacks scores one more than its label's offset.
        {"xlsx", {{"export.xlsx", 15}}},
    };
    for (const Case& c : cases) {
        const auto entries = build_entries(fold_query(c.query, ascii_fold), english());
        // This guards the indexing below. Only the leading rows are pinned, so more matches may
        // follow them.
        ASSERT_GE(entries.size(), c.first.size()) << c.query;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(entries[i].id.value_or("(group)"), c.first[i].first) << c.query;
            EXPECT_EQ(entries[i].score, c.first[i].second) << c.query;
        }
    }
    const auto none = build_entries("qqqq", english());
    EXPECT_TRUE(none.empty());

    const auto tool = build_entries("xlsx", english());
    EXPECT_EQ(tool[0], (Entry{15, "Spreadsheet (.xlsx)", "Export a PDF", "grid-3x3", "export",
                              "export.xlsx", false}));
    // A matching group follows the commands of its score.
    const auto group = build_entries("export a", english());
    // The first row without an id is the group. Everything ahead of it must share its score of 0,
    // so the group comes after its equals and not before better matches.
    const auto at = std::find_if(group.begin(), group.end(), [](const Entry& e) { return !e.id; });
    ASSERT_NE(at, group.end());
    EXPECT_TRUE(std::all_of(group.begin(), at, [](const Entry& e) { return e.score == 0; }));
    EXPECT_EQ(*at, (Entry{0, "Export a PDF", "Tool", "file-output", "export", std::nullopt, true}));
    // A group's status is its own, whatever its tools' are.
    for (const auto& [query, id, available] :
         {std::tuple{"edit a pdf", "edit", false}, std::tuple{"protect a pdf", "protect", false},
          std::tuple{"use javascript", "javascript", false}, std::tuple{"ai assistant", "ai", false},
          std::tuple{"redact a pdf", "redact", true}}) {
        const auto found = build_entries(query, english());
        const auto row = std::find_if(found.begin(), found.end(), [&](const Entry& e) {
            return !e.id && e.group == std::string_view(id);
        });
        ASSERT_NE(row, found.end()) << query;
        EXPECT_EQ(row->enabled, available) << query;
    }
}

TEST(CommandPalette, EqualScoresShowEnabledFirstAndToolsNeverDuplicateCommands) {
    // Disabling page.rotate moves it from first to third, behind the two other commands with score
    // 0 but still ahead of comment.export with 100. Being disabled breaks ties; it does not
    // outweigh the score.
    auto entries = build_entries("rotate", english({"page.rotate"}));
    entries.resize(4);
    EXPECT_EQ(ids(entries), (std::vector<std::string_view>{"page.rotate_ccw", "page.rotate_dialog",
                                                           "page.rotate", "comment.export"}));
    // "Stamp palette" and the comment group's "Stamp" tool both run comment.stamp.
    const auto stamps = build_entries("add a stamp", english());
    EXPECT_EQ(std::count(stamps.begin(), stamps.end(),
                         *std::find_if(stamps.begin(), stamps.end(),
                                       [](const Entry& e) { return e.id == "comment.stamp"; })),
              1);
}

TEST(CommandPalette, UndoLabelIsTranslatedFromItsPattern) {
    // There is a pattern for undo but none for redo. Undo puts the translated action into the
    // pattern, while redo falls back to the translated word followed by the translated action.
    const std::map<std::string_view, std::string> german = {
        {"Undo {action}", "Rückgängig: {action}"},
        {"Rotate pages", "Seiten drehen"},
        {"Redo", "Wiederholen"},
    };
    Sources sources = english();
    sources.translate = [&](std::string_view text) {
        const auto it = german.find(text);
        return it == german.end() ? std::string(text) : it->second;
    };
    sources.english_label = [](const engine::CommandSpec& spec) {
        if (spec.id == "edit.undo")
            return std::string("Undo Rotate pages");
        if (spec.id == "edit.redo")
            return std::string("Redo Rotate pages");
        return std::string(spec.label);
    };
    const auto entries = build_entries("rotate", sources);
    std::map<std::string_view, std::string> labels;
    for (const Entry& e : entries)
        labels[e.id.value_or("")] = e.label;
    // Found through the English label although the shown one differs.
    EXPECT_EQ(labels["edit.undo"], "Rückgängig: Seiten drehen");
    EXPECT_EQ(labels["edit.redo"], "Wiederholen Seiten drehen");
}

TEST(CommandPalette, FuzzyMatchRules) {
    EXPECT_EQ(fuzzy_match("Anything", "", ascii_fold), 0u);
    EXPECT_EQ(fuzzy_match("Hello World", "world", ascii_fold), 6u);
    EXPECT_EQ(fuzzy_match("Hello World", "hwd", ascii_fold), kScatteredScore);
    // Scattered letters must come in the query's order, and no h follows the only d.
    EXPECT_EQ(fuzzy_match("Hello World", "dh", ascii_fold), std::nullopt);
    // Right-to-left languages: words in any order, scored by the earliest word.
    EXPECT_EQ(fuzzy_match("hello big world", "world hello", ascii_fold, true), 0u);
    // The no-break space separates words like a plain one. The word big starts at 6 and world at
    // 10, so the earlier offset, 6, is the score.
    EXPECT_EQ(fuzzy_match("hello big world", "world\u00a0big", ascii_fold, true), 6u);
    EXPECT_EQ(fuzzy_match("hello big world", "world hello", ascii_fold, false), std::nullopt);
    // Every word has to be found; one missing word rejects the label even though the other
    // matches.
    EXPECT_EQ(fuzzy_match("hello big world", "world moon", ascii_fold, true), std::nullopt);
}

TEST(CommandPalette, SelectionEscapeAndClicks) {
    const Sources sources = english();
    State state;
    state.open = true;
    state.query = "rotate";
    FrameInput down;
    down.arrow_down = true;
    Frame frame = run_frame(state, down, sources);
    ASSERT_TRUE(frame.show);
    ASSERT_EQ(frame.entries.size(), 6u);
    EXPECT_EQ(frame.selected, 1u);
    // Eight more presses from row 1 would reach 9, but there are six rows, so the selection stops
    // at 5 and does not wrap.
    for (int i = 0; i < 8; ++i)
        frame = run_frame(state, down, sources);
    EXPECT_EQ(frame.selected, 5u);  // the last row stays selected

    FrameInput escape;
    escape.escape = true;
    // Escape hides the palette but keeps the query and the selected row, unlike a click outside,
    // which clears the query.
    EXPECT_FALSE(run_frame(state, escape, sources).show);
    EXPECT_FALSE(state.open);
    EXPECT_EQ(state.query, "rotate");
    state.open = true;
    EXPECT_EQ(run_frame(state, {}, sources).selected, 5u);  // reopened as it was left

    state.query = "rotat";
    EXPECT_EQ(run_frame(state, {}, sources).selected, 0u);  // a new query starts at the top
    FrameInput up;
    up.arrow_up = true;
    EXPECT_EQ(run_frame(state, up, sources).selected, 0u);

    FrameInput click;
    click.primary_press = true;
    click.last_area = Rect{100, 96, 600, 500};
    click.pointer = Point{300, 200};
    EXPECT_TRUE(run_frame(state, click, sources).show);
    // An x of 50 lies left of the area, which starts at 100. The test is made against the area
    // passed in with the input.
    click.pointer = Point{50, 200};
    EXPECT_FALSE(run_frame(state, click, sources).show);
    EXPECT_FALSE(state.open);
    EXPECT_EQ(state.query, "");
}

TEST(CommandPalette, ActivationRunsCommandsAndOpensToolGroups) {
    State state{true, "x"};
    const Entry command{0, "Save", "Ctrl+S", "save", std::nullopt, "file.save", true};
    EXPECT_EQ(activate(state, command), (Activation{std::nullopt, "file.save"}));
    EXPECT_FALSE(state.open);
    EXPECT_EQ(state.query, "");
    const Entry group{0, "Export a PDF", "Tool", "file-output", "export", std::nullopt, true};
    EXPECT_EQ(activate(state, group), (Activation{"export", std::nullopt}));
    const Entry tool{1, "Spreadsheet", "Export a PDF", "grid-3x3", "export", "export.xlsx", false};
    // The row is disabled and still gives both its group and its id, so activate does not look at
    // enabled. Callers learn from the pair which group to open and which tool was chosen.
    EXPECT_EQ(activate(state, tool), (Activation{"export", "export.xlsx"}));
}

}  // namespace
}  // namespace folionix::ui::palette
