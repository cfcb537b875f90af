#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "annot/links/link_info.hpp"

// The rules of the small prompts a document can raise (web and e-mail addresses, another local
// PDF) and the texts they show.
namespace folionix::ui::dialogs {

// Who in the document asked: 0 a link, 1 a button, 2 a script.
enum class LinkSource : std::uint8_t { Link = 0, Button = 1, Script = 2 };

// A web or e-mail address waiting for the user's consent; only checked addresses get here.
struct LinkPrompt {
    std::string address;
    LinkSource source = LinkSource::Link;
    bool operator==(const LinkPrompt&) const = default;
};

// A link into another PDF file of this computer, waiting for the user's consent.
struct LinkedPdfPrompt {
    std::filesystem::path path;
    LinkSource source = LinkSource::Link;
    std::optional<std::uint64_t> page;  // 0-based page to show in the linked file
    std::optional<std::string> named_destination;
    std::uint64_t document = 0;  // the document whose link asked
    std::optional<annot::DestinationFit> view;  // how the page is shown, when the link says
};

// An e-mail address starts "mailto:" in any letter case.
bool is_mail_address(std::string_view address);

// "A link", "A button" or "A script" (English; translated by the caller).
std::string_view source_text(LinkSource source);

struct LinkPromptTexts {
    std::string_view title;
    std::string_view confirm;
    std::string_view message;  // with "{who}"
};
LinkPromptTexts link_prompt_texts(bool mail);

// Why an address is not offered: refused by the safety check, or another document prompt is
// still waiting for its answer. Empty when the prompt was stored.
enum class LinkOffer : std::uint8_t { Stored, Refused, Busy };

// Stores a prompt for `address` when the safety check accepts it and neither a link prompt nor a
// linked-PDF prompt is pending; a request made while one waits is dropped, so one document
// can't stack prompts on the user.
LinkOffer offer_link(std::optional<LinkPrompt>& link, bool linked_pdf_pending,
                     std::string_view address, LinkSource source);

// The document name the prompts show: whole up to `limit` characters, else its first characters,
// "…" and its last 20, `limit` in all. Counts UTF-8 characters, never cutting one in half.
inline constexpr std::size_t shown_name_limit = 80;
inline constexpr std::size_t shown_name_tail = 20;
std::string shortened_name(std::string_view name, std::size_t limit = shown_name_limit);

// The age of a recovery snapshot, translated and filled: "just now", "{n} min ago", "{n} h ago".
std::string snapshot_age_text(std::uint64_t saved_at, std::uint64_t now_seconds);

}  // namespace folionix::ui::dialogs
