#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "annot/links/link_info.hpp"
#include "cos/byte_buffer.hpp"
#include "engine/session/open_document.hpp"
#include "engine/session/open_error.hpp"
#include "jobs/channel.hpp"
#include "jobs/open_worker.hpp"
#include "settings/recovery_meta.hpp"
#include "ui/files/session_reopen.hpp"

namespace folionix::ui {

// The open worker's answer to one request.
using OpenReply = jobs::open_worker::Reply;
using OpenReplyKind = jobs::open_worker::ReplyKind;

// A destination to show once a linked document is open; kinds 10 and above carry a text.
struct LinkDestination {
    std::uint8_t kind = 0;
    std::uint64_t page = 0;
    std::string name;
    std::optional<annot::DestinationFit> view;  // a page destination's view, when it has one
};
inline constexpr std::uint8_t kNoDestination = 8;
inline constexpr std::uint8_t kPageDestination = 9;
inline constexpr std::uint8_t kNamedDestination = 10;

// The page a destination shows; none for no destination and for a named one.
inline std::optional<std::uint64_t> destination_page(const LinkDestination& destination) {
    if (destination.kind == kNoDestination || destination.kind >= kNamedDestination)
        return std::nullopt;
    return destination.page;
}

// What the file actions keep of a file they opened, to notice later changes on disk.
struct FileRecord {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
};

// One request handed to the open worker, waiting for its answer.
struct PendingOpen {
    explicit PendingOpen(jobs::Receiver<OpenReply> receiver) : reply(std::move(receiver)) {}

    jobs::Receiver<OpenReply> reply;
    std::string name;
    std::optional<std::string> path;
    std::optional<settings::recovery::RecoveryMeta> recovery;
    FileRecord file_record;
    std::optional<LinkDestination> destination;
    std::uint64_t request = 0;
    std::optional<std::string> then_command;
    bool show_panel = false;
    std::optional<files::SessionPlace> session_place;  // a file of the last session
    bool password_answer = false;                       // the retry of an open-password prompt
};

// The permissions-password prompt of a restricted document; at most one is open.
struct UnlockPrompt {
    std::string name;
    std::string password;
    std::optional<std::string> error;  // the reason the last answer was refused
    std::uint64_t document_id = 0;
    std::optional<std::string> then_command;  // runs once the restrictions are lifted
};

// The open-password prompt a protected document leaves behind.
struct PasswordPrompt {
    std::string name;
    std::string password{};
    std::optional<std::string> path{};
    std::optional<std::string> message{};
    std::optional<settings::recovery::RecoveryMeta> recovery{};
    FileRecord file_record{};
    std::optional<LinkDestination> destination{};
    cos::SharedBuffer source{};  // a retry does not read the file again
    std::optional<std::string> then_command{};
    bool show_panel = false;
    std::optional<files::SessionPlace> session_place{};
};

inline constexpr const char* wrong_password_message = "Incorrect password. Try again.";

}  // namespace folionix::ui
