#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/dialogs/prompt_rules.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/open/pending_open.hpp"
#include "ui_services/updates.hpp"

namespace folionix::ui {

// The save prompt, shown while a close waits (`command_state.pending_close`), and the choice
// made in it in the current frame.
struct SavePrompt {
    SaveChoice choice = SaveChoice::None;
};

namespace dialogs {

// The small prompts and notices the window shows over everything else, each waiting for an
// answer, and the update check the About dialog runs.
struct Prompts {
    std::optional<SavePrompt> save_prompt;
    std::optional<PasswordPrompt> open_password_prompt;
    std::optional<UnlockPrompt> unlock_prompt;
    std::optional<std::string> notice_prompt;
    std::optional<std::uint64_t> full_screen_prompt;
    bool update_dialog_open = false;
    // The certificate the Certificate Viewer shows; none until a signature hands one over.
    std::optional<sign_ui::CertificateViewerState> certificate_viewer;
    // Prompts a document raised (an address or another PDF to open), waiting for consent.
    std::optional<dialogs::LinkPrompt> link_prompt;
    std::optional<dialogs::LinkedPdfPrompt> linked_pdf_prompt;
    updates::UpdateState update_check;
};

}  // namespace dialogs
}  // namespace folionix::ui
