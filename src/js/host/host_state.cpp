/*
 * Keeps what one run's scripts put out, within fixed caps. Alerts, console lines and effects share
 * one dropped count, which grows whenever an entry arrives at a full list, so the script itself
 * gets no error from it.
 */
#include "js/host/host_state.hpp"

#include "js/clip_text.hpp"

namespace folionix::js {

void HostState::alert(std::string_view text) {
    if (alerts.size() >= kMaxAlerts) {
        ++dropped;
        return;
    }
    alerts.push_back(clip_to_4096_chars(text));
}

void HostState::println(std::string_view text) {
    if (console.size() >= kMaxConsoleLines) {
        ++dropped;
        return;
    }
    console.push_back(clip_to_4096_chars(text));
}

void HostState::effect(Effect effect) {
    // The pointer is null for other kinds of request, which then count as zero names.
    const auto* reset = std::get_if<Effect::ResetFields>(&effect.request);
    const std::size_t names = reset ? reset->names.size() : 0;
    // The subtraction cannot wrap, since reset_names grows only past this check: with 99990 names
    // kept, a reset of 10 fits and one of 11 is dropped.
    if (effects.size() >= kMaxEffects || names > kMaxResetNames - reset_names) {
        ++dropped;
        return;
    }
    reset_names += names;
    std::visit(
        [](auto& request) {
            using R = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<R, Effect::OpenUrl> ||
                          std::is_same_v<R, Effect::SubmitForm>) {
                request.url = clip_to_4096_chars(request.url);
            } else if constexpr (std::is_same_v<R, Effect::SetFocus>) {
                request.field = clip_to_4096_chars(request.field);
            }
        },
        effect.request);
    effects.push_back(std::move(effect));
}

std::optional<std::size_t> HostState::field_index(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) return i;
    }
    return std::nullopt;
}

}  // namespace folionix::js
