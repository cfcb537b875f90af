/*
 * Decides whether an address a document asks to open becomes a pending prompt, and supplies the
 * wording of such prompts. Of these functions only offer_link changes state, and that state is the
 * caller's optional prompt. Texts are returned in English, except the snapshot age, which is
 * translated and filled here.
 */
#include "ui/dialogs/prompt_rules.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/links/link_safety.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"

namespace folionix::ui::dialogs {

bool is_mail_address(std::string_view address) {
    constexpr std::string_view scheme = "mailto:";
    if (address.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

std::string_view source_text(LinkSource source) {
    switch (source) {
    case LinkSource::Button: return "A button";
    case LinkSource::Script: return "A script";
    default: return "A link";
    }
}

LinkPromptTexts link_prompt_texts(bool mail) {
    if (mail)
        return {"Write this email?", "Open email app",
                "{who} in this document wants to open your email app with this address:"};
    return {"Open this web page?", "Open link",
            "{who} in this document wants to open this address in your browser:"};
}

LinkOffer offer_link(std::optional<LinkPrompt>& link, bool linked_pdf_pending,
                     std::string_view address, LinkSource source) {
    // The prompt shows the address that will really be opened, so the check runs here too:
    // nothing but complete http, https and mailto addresses reaches the user.
    auto checked = engine::check_link_uri(address);
    if (!checked)
        return LinkOffer::Refused;
    // Tested after the address check, so a bad address reports Refused even while another prompt
    // waits. Both early returns leave the pending prompt as it was.
    if (link || linked_pdf_pending)
        return LinkOffer::Busy;
    link = LinkPrompt{std::move(*checked), source};
    return LinkOffer::Stored;
}

std::string shortened_name(std::string_view name, std::size_t limit) {
    // Where each character starts, so that no cut falls inside one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form begins a
        // character.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    if (starts.size() <= limit) return std::string(name);
    // The ellipsis takes one of the `limit` places. With limit 80 and a name of 100 characters,
    // tail is 20 and head 59: 59 + 1 + 20 = 80. A name that needs shortening needs a limit of at
    // least 2, so that tail is at least 1 and the last index stays inside `starts`.
    const std::size_t tail = std::min(shown_name_tail, limit - 1);
    const std::size_t head = limit - 1 - tail;
    return std::string(name.substr(0, starts[head])) + "…" +
           std::string(name.substr(starts[starts.size() - tail]));
}

std::string snapshot_age_text(std::uint64_t saved_at, std::uint64_t now_seconds) {
    const auto age = settings::recovery::snapshot_age(saved_at, now_seconds);
    return i18n::fill_placeholders(i18n::tr(age.text), {{"n", fmt::to_string(age.n)}});
}

}  // namespace folionix::ui::dialogs
