#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sign/signature_report.hpp"

// What the one-line bars above a document's pages say: the file changed on disk, the tab shows a
// snapshot, the signatures' state, and one note on forms, scripts, security and repairs.
namespace folionix::ui::canvas {

// What a bar's button asks the view to do after the bars.
enum class BarAction : std::uint8_t {
    ReloadDocument,
    OpenSecurityProperties,
    OpenSignaturesPanel,
    OpenAdvancedProperties,
    SetHighlightFields,
    OpenJavaScriptConsole,
    AskPermissionsPassword,
    CloseTab,
};

// One signature as the signature bar reads its validation.
struct SignatureSummary {
    bool has_signature = false;
    bool certifies = false;
    std::uint8_t status = 0;  // 0 valid, 2 invalid, else has problems
    std::string certified_by;  // who certified it and who issued the certificate, when known
};

// The summary of one validation report. The certifier is named by the subject's display name,
// its organisation when the subject has one, and the issuer's common name; nothing without the
// signer's certificate.
SignatureSummary signature_summary(const sign::SignatureReport& report);

struct XfaLayout {
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
    std::vector<std::string> notes;
};

// What the notes bar reads of the document.
struct DocumentNotes {
    bool encrypted = false;  // a security handler is in force
    bool modify_granted = false;
    bool full_access = false;
    bool owner_access = false;
    bool repaired = false;
    std::uint8_t xfa_kind = 2;  // 0 static, 1 dynamic, 2 none
    std::optional<XfaLayout> xfa_layout;
    std::vector<std::uint8_t> field_kinds;  // one per form field
    bool scripts_off = false;
    bool form_too_deep = false;  // fields nested too deeply to be filled were left out
    std::vector<std::string> warnings;
    std::string opening_script_notice;  // what the form's opening scripts changed; empty: nothing
};

struct BarMessage {
    std::string text;
    std::string_view icon;
    std::uint32_t colour = 0;  // RGB of icon and text; 0: the bar's own
    bool highlight_button = false;
};

// The notice bar's buttons, in drawing order from the right edge leftwards.
enum class NoticeButton : std::uint8_t {
    Dismiss,
    HighlightToggle,
    JavaScriptConsole,
    SecuritySettings,
    Unlock,
    Details,
};

// Whether "Unlock…" may help: the document was not opened with the owner password and denies
// at least one of the eight user permissions (print, modify, copy, annotate, fill forms,
// accessibility, assemble, high-quality print). Other bits of `permission_bits` do not count.
bool unlock_may_help(bool owner_access, std::uint32_t permission_bits);

// The buttons that go with `message`; `can_unlock` is `unlock_may_help` of a loaded document
// with a security handler (false otherwise).
std::vector<NoticeButton> notice_buttons(const DocumentNotes& notes, const BarMessage& message,
                                         bool can_unlock);

// Encrypted and neither modifiable nor opened with full or owner access.
bool is_secured(const DocumentNotes& notes);

// The notes bar's message, none when it has nothing to say.
std::optional<BarMessage> notes_message(const DocumentNotes& notes);

// The signature bar's message over the document's signatures; none when nothing is signed.
std::optional<BarMessage> signature_message(std::span<const SignatureSummary> signatures);

// The snapshot bar's sentence.
std::string snapshot_message(std::string_view source, std::uint64_t revision, bool is_revision);

}  // namespace folionix::ui::canvas
