#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace folionix::js {

enum class FieldKind : std::uint8_t {
    Text = 0,
    CheckBox = 1,
    RadioButton = 2,
    ComboBox = 3,
    ListBox = 4,
    Button = 5,
    Signature = 6,
};

// What a script may read and change of one terminal form field.
struct FieldSnapshot {
    std::optional<std::uint64_t> max_len;
    std::string name;  // full dotted name
    std::vector<std::string> values;  // empty: no value (unchecked, nothing chosen)
    std::vector<std::string> default_values;
    // Export and display text of each list item; for check boxes and radio groups the on state
    // of each widget, twice.
    std::vector<std::pair<std::string, std::string>> options;
    std::optional<std::vector<std::string>> text_color;  // set by a script only
    std::optional<std::vector<std::string>> fill_color;
    std::int32_t display = 0;  // 0 visible, 1 hidden, 2 noPrint, 3 noView
    bool read_only = false;
    bool required = false;
    FieldKind kind = FieldKind::Text;

    bool operator==(const FieldSnapshot&) const = default;
};

// The event a script runs for.
struct Event {
    std::string name;  // "Keystroke", "Validate", "Calculate", "Format", "Mouse Up", "Console"
    std::string type;  // "Field", or "Doc" for a document script
    std::string value;
    std::string change;
    std::optional<std::string> target;  // full name of the target field
    bool will_commit = false;
    // A chosen list item's export value, which `event.changeEx` reads while `change` holds the
    // item's text; absent, `changeEx` is the same as `change`.
    std::optional<std::string> change_ex{};

    // A field event: type "Field", no change, will commit.
    static Event field(std::string name, std::string target, std::string value) {
        return Event{std::move(name), "Field", std::move(value), {}, std::move(target), true};
    }
    // A script run against the document with no field.
    static Event console() { return Event{"Console", "Doc", {}, {}, std::nullopt, false}; }
};

// A request of a script that the application carries out after the run, if at all.
struct Effect {
    struct ResetFields {
        std::vector<std::string> names;  // empty: every field
        bool operator==(const ResetFields&) const = default;
    };
    struct Print {
        bool operator==(const Print&) const = default;
    };
    struct GoToPage {
        std::uint64_t page = 0;
        bool operator==(const GoToPage&) const = default;
    };
    struct OpenUrl {
        std::string url;
        bool operator==(const OpenUrl&) const = default;
    };
    struct SubmitForm {
        std::string url;
        bool operator==(const SubmitForm&) const = default;
    };
    struct SetFocus {
        std::string field;
        bool operator==(const SetFocus&) const = default;
    };
    struct Beep {
        bool operator==(const Beep&) const = default;
    };
    std::variant<ResetFields, Print, GoToPage, OpenUrl, SubmitForm, SetFocus, Beep> request;

    bool operator==(const Effect&) const = default;
};

// What a script may read of the document it runs on.
struct DocumentData {
    std::string file_name;
    std::vector<std::pair<std::string, std::string>> info;  // information entries, in order
    std::uint64_t page_count = 0;
    std::uint64_t current_page = 0;  // 0-based
    std::vector<std::string> scripts;  // document-level scripts, in the order they run
    std::vector<std::string> authors;  // the XMP metadata's dc:creator list, in order
};

// The most a run hands back of each kind of output; the rest is counted in `dropped`. Texts are
// cut to kMaxTextChars characters.
inline constexpr std::size_t kMaxAlerts = 100;
inline constexpr std::size_t kMaxConsoleLines = 1000;
inline constexpr std::size_t kMaxEffects = 10000;
inline constexpr std::size_t kMaxTextChars = 4096;

// How many times slower the sanitizers' instrumented code runs: a script's clock in such a build
// is scaled as the window tests' bounds are, so that a script which ends in time in the product
// is not stopped as running too long there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::uint64_t kBuildSlowdown = 4;
#else
inline constexpr std::uint64_t kBuildSlowdown = 1;
#endif

// The engine's limits for one run.
struct RunLimits {
    std::uint64_t loop_limit = 1'000'000;  // times round the script's own loops
    std::size_t recursion_limit = 256;
    std::uint64_t time_limit_ms = 5000 * kBuildSlowdown;
    // How long a run that was told to stop may take to end; past it the run is abandoned, so a
    // script stuck in one long native step cannot hold the caller.
    std::uint64_t stop_grace_ms = 2000 * kBuildSlowdown;
    std::uint64_t heap_limit_bytes = 256ull << 20;
};

// Everything one run did. Value and change are always set: a failed run leaves them as given.
struct ScriptOutcome {
    std::string value;
    std::string change;
    std::vector<FieldSnapshot> changed_fields;  // in field-list order, each once
    std::vector<std::string> alerts;
    std::vector<std::string> console;
    std::vector<Effect> effects;
    std::optional<std::string> error;
    std::optional<std::string> completion;  // none: undefined, or the run failed
    bool rc = true;
    bool timed_out = false;     // stopped by the clock, or given up on
    std::uint64_t dropped = 0;  // alerts, console lines and effects left out past the caps
};

}  // namespace folionix::js
