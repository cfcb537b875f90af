#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/gcc_uninitialized.hpp"

namespace folionix::engine::js {

// A request of a form script that only the interface may carry out. The implicit moves of the
// record and of its first alternative, inlined where effects are listed, draw GCC's false report
// on the alternatives not held.
FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
struct ScriptEffect {
    struct ResetFields { std::vector<std::string> names; };  // empty: every field
FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
    struct Print {};
    struct GoToPage { std::uint64_t page = 0; };
    struct OpenLink { std::string address; };
    // Shown to the user, never carried out: no form data leaves the machine.
    struct Submit { std::string address; };
    struct Focus { std::string field; };
    struct Beep {};
    struct Save {};
    std::variant<ResetFields, Print, GoToPage, OpenLink, Submit, Focus, Beep, Save> request;

    std::uint64_t tag() const { return request.index(); }
};

// What form scripts produced for the user, kept with the open document until the interface
// takes it.
struct ScriptReport {
    std::vector<std::string> alerts;
    std::vector<std::string> messages;
    std::vector<ScriptEffect> effects;
    std::vector<std::string> errors;

    bool empty() const {
        return alerts.empty() && messages.empty() && effects.empty() && errors.empty();
    }
};

// The most entries script runs add to each list.
inline constexpr std::size_t kMaxAlerts = 100;
inline constexpr std::size_t kMaxMessages = 1000;
inline constexpr std::size_t kMaxErrors = 100;
inline constexpr std::size_t kMaxEffects = 10000;

// Script runs writing into a report: an entry for a full list is counted, not stored.
class XfaReportWriter {
public:
    explicit XfaReportWriter(ScriptReport& report) : report_(report) {}

    void alert(std::string text) { add(report_.alerts, kMaxAlerts, std::move(text)); }
    void message(std::string text) { add(report_.messages, kMaxMessages, std::move(text)); }
    void error(std::string text) { add(report_.errors, kMaxErrors, std::move(text)); }
    void effect(ScriptEffect effect) {
        if (report_.effects.size() >= kMaxEffects) {
            ++dropped_;
            return;
        }
        report_.effects.push_back(std::move(effect));
    }
    // Entries a script host left out of its own output past its caps.
    void count_dropped(std::uint64_t count) { dropped_ += count; }
    // A closing note, added whatever the list holds.
    void closing_error(std::string text) { report_.errors.push_back(std::move(text)); }
    // Says once how much was left out, and starts counting again.
    void close();

    std::uint64_t dropped() const { return dropped_; }

private:
    void add(std::vector<std::string>& list, std::size_t cap, std::string text) {
        if (list.size() >= cap) {
            ++dropped_;
            return;
        }
        list.push_back(std::move(text));
    }

    ScriptReport& report_;
    std::uint64_t dropped_ = 0;
};

// What a script asked for that needs the user's consent, or that the interface carries out.
enum class ScriptAction : std::uint8_t {
    Print = 7,
    Save = 8,
    OpenAddress = 9,
    SetFocus = 10,
    Beep = 11,
    Submit = 12,
};

// The event whose script made the request.
struct ScriptEvent {
    std::string_view som;       // the object's SOM expression, or the field's full name
    std::string_view activity;  // "click", "exit", "calculate", "Mouse Up", ...
    // A click (mouse-up) on a push button: the one gesture that lets a document's script print,
    // save, open an address or submit.
    bool button_click = false;
    // A script the user typed and ran: what it asks for is the user's own request.
    bool users_own = false;
};

// Finds the full name of the field laid out for a SOM expression; none when the layout made no
// field of that object.
using LaidOutField = std::function<std::optional<std::string>(std::string_view som)>;

// Turns a script's request into an effect when the event allows it, else into the note that it
// was ignored. Printing, saving, opening an address and submitting need a button's click; moving
// the focus needs a click; a beep is always allowed.
void request_effect(XfaReportWriter& writer, const ScriptEvent& event, ScriptAction action,
                    std::string_view argument, const LaidOutField& laid_out_field);

// What the script host returned for one AcroForm script (its output is capped by the host).
struct HostOutput {
    std::vector<std::string> alerts;
    std::vector<std::string> console;
    std::vector<ScriptEffect> effects;
    std::optional<std::string> failure;
    std::uint64_t dropped = 0;  // what the host left out past its caps
};

// Appends an AcroForm script's output to the report. Printing, saving, opening an address and
// submitting pass only for the user's own script or when the event is a button's mouse-up;
// otherwise the request becomes the note that it was ignored, as for XFA scripts.
void append_host_output(XfaReportWriter& writer, const ScriptEvent& event, HostOutput output);

}  // namespace folionix::engine::js
