/*
 * Turns what form scripts produced or asked for into entries of a report, and swaps requests the
 * event does not permit for a refusal note. Single requests arrive through request_effect and are
 * judged by allowed; the finished output of a host arrives through append_host_output, which gates
 * its effects with a test of its own. Both write through the same XfaReportWriter, whose count of
 * left-out entries grows until close turns it into one error.
 */
#include "engine/commands/script_report.hpp"

#include <fmt/format.h>

namespace folionix::engine::js {
namespace {

std::string_view action_words(ScriptAction action) {
    switch (action) {
        case ScriptAction::Print: return "print";
        case ScriptAction::Save: return "save";
        case ScriptAction::OpenAddress: return "open a link";
        case ScriptAction::SetFocus: return "move the focus";
        case ScriptAction::Submit: return "submit the form";
        // Leaves the switch for the return below, which also gives a result for a value outside
        // the enumerators.
        case ScriptAction::Beep: break;
    }
    return "beep";
}

// A calculation, validation, keystroke or any event but a click on a button runs without the
// user asking for anything; such scripts must not print, save or reach the network.
bool allowed(const ScriptEvent& event, ScriptAction action) {
    switch (action) {
        case ScriptAction::Beep: return true;
        case ScriptAction::SetFocus: return event.activity == "click";
        default:
            return (event.activity == "click" || event.activity == "Mouse Up") &&
                   event.button_click;
    }
}

// The action a host effect asks for, when it is one that needs the user's click.
std::optional<ScriptAction> gated_action(const ScriptEffect& effect) {
    if (std::holds_alternative<ScriptEffect::Print>(effect.request)) return ScriptAction::Print;
    if (std::holds_alternative<ScriptEffect::Save>(effect.request)) return ScriptAction::Save;
    if (std::holds_alternative<ScriptEffect::OpenLink>(effect.request)) {
        return ScriptAction::OpenAddress;
    }
    if (std::holds_alternative<ScriptEffect::Submit>(effect.request)) return ScriptAction::Submit;
    return std::nullopt;
}

std::string refusal(const ScriptEvent& event, ScriptAction action) {
    return fmt::format("{} ({}): a script may only {} when a button is clicked; ignored",
                       event.som, event.activity, action_words(action));
}

}  // namespace

void XfaReportWriter::close() {
    // The note skips the cap: with 100 errors already listed it becomes the 101st. Since the count
    // is then zeroed, a second close with nothing newly dropped adds nothing.
    if (dropped_ > 0) {
        closing_error(fmt::format(
            "The form's scripts produced too much output; {} more messages were left out",
            dropped_));
    }
    dropped_ = 0;
}

void append_host_output(XfaReportWriter& writer, const ScriptEvent& event, HostOutput output) {
    for (std::string& text : output.alerts) writer.alert(std::move(text));
    for (std::string& text : output.console) writer.message(std::move(text));
    for (ScriptEffect& effect : output.effects) {
        const auto action = gated_action(effect);
        if (action && !event.users_own && !(event.activity == "Mouse Up" && event.button_click)) {
            // The note is an ordinary message, so once that list holds 1000 entries it is only
            // counted as dropped.
            writer.message(refusal(event, *action));
            continue;
        }
        writer.effect(std::move(effect));
    }
    if (output.failure) writer.error(std::move(*output.failure));
    // Adds to the writer's own count: 5 left out by the host and 2 by full lists are reported as
    // 7.
    writer.count_dropped(output.dropped);
}

void request_effect(XfaReportWriter& writer, const ScriptEvent& event, ScriptAction action,
                    std::string_view argument, const LaidOutField& laid_out_field) {
    if (!allowed(event, action)) {
        writer.message(refusal(event, action));
        return;
    }
    switch (action) {
        case ScriptAction::Print: writer.effect({ScriptEffect::Print{}}); return;
        case ScriptAction::Save: writer.effect({ScriptEffect::Save{}}); return;
        case ScriptAction::Beep: writer.effect({ScriptEffect::Beep{}}); return;
        case ScriptAction::OpenAddress:
            writer.effect({ScriptEffect::OpenLink{std::string(argument)}});
            return;
        case ScriptAction::Submit:
            writer.effect({ScriptEffect::Submit{std::string(argument)}});
            return;
        case ScriptAction::SetFocus:
            // An empty std::function throws when called. Without a lookup, or when it finds no
            // field, the request ends with neither an effect nor a note.
            if (!laid_out_field) return;
            if (auto field = laid_out_field(argument)) {
                writer.effect({ScriptEffect::Focus{std::move(*field)}});
            }
            return;
    }
}

}  // namespace folionix::engine::js
