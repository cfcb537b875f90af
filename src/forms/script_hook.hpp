#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field.hpp"

namespace folionix::forms {

enum class FieldEventKind : std::uint8_t { Keystroke, Validate, Calculate, Format };

// One change a script made to some field.
struct FieldChange {
    std::string field_name;
    std::optional<std::vector<std::string>> value{};  // none: the value was not set
    std::optional<std::uint32_t> display{};           // 0 visible, 1 hidden, 2 noPrint, 3 noView
    std::uint8_t read_only = 2;                     // 0 clear, 1 set, 2 leave as is
    std::uint8_t required = 2;

    bool operator==(const FieldChange&) const = default;
};

struct EventOutcome {
    std::string value;
    std::vector<FieldChange> changes;
    std::optional<std::string> message;  // what a rejecting script asked to show
    bool accepted = true;

    bool operator==(const EventOutcome&) const = default;
};

// The one way form operations reach a script host; passed by reference, never stored.
class FieldScriptRunner {
  public:
    virtual ~FieldScriptRunner() = default;
    virtual EventOutcome run_event(FieldEventKind kind, std::string_view script, const Field& field,
                                   std::string_view value, const std::vector<Field>& fields) = 0;
};

// Runs nothing: the value comes back unchanged and accepted.
class NoScripts final : public FieldScriptRunner {
  public:
    EventOutcome run_event(FieldEventKind, std::string_view, const Field&, std::string_view value,
                           const std::vector<Field>&) override {
        return EventOutcome{std::string(value), {}, std::nullopt, true};
    }
};

}  // namespace folionix::forms
