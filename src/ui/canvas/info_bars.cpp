/*
 * Chooses the text, icon, colour and buttons of the notices shown for a document. notes_message
 * reduces the document's notes to at most one message by a fixed precedence, and notice_buttons
 * picks the buttons that go with it; both rely on is_secured. For signatures, signature_summary
 * condenses each report and signature_message reduces all summaries to one bar. An empty optional
 * means no bar.
 */
#include "ui/canvas/info_bars.hpp"

#include <algorithm>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::canvas {

namespace {

// Colours are written as 0xRRGGBB and used by the signature bars; the messages built from document
// notes pass 0 instead.
constexpr std::uint32_t blue = 0x1473e6;
constexpr std::uint32_t red = 0xd7373f;
constexpr std::uint32_t orange = 0xe68619;
constexpr std::uint32_t green = 0x2d9d78;

// The English template is translated before the values go in, so a translation must keep the same
// placeholder names. The values themselves are inserted as given.
std::string fill(std::string_view english, std::initializer_list<i18n::Placeholder> pairs) {
    return i18n::fill_placeholders(i18n::tr(english), pairs);
}

// Tries the laid-out XFA form first, then the XFA kind, then ordinary fields, and returns the
// first that applies. The last member of each message decides whether notice_buttons offers the
// highlight toggle.
std::optional<BarMessage> form_note(const DocumentNotes& notes) {
    if (notes.xfa_layout) {
        const auto& layout = *notes.xfa_layout;
        const i18n::Language& language = i18n::current_language();
        std::string text = fill(
            "Dynamic XFA form laid out from its template: {pages}, {fields}.",
            {{"pages", i18n::tr_plural(language, layout.pages, "{n} page", "{n} pages")},
             {"fields", i18n::tr_plural(language, layout.fields, "{n} field", "{n} fields")}});
        // Notes are joined into one closing sentence: two notes "a" and "b" add " a; b." to the
        // text.
        if (!layout.notes.empty()) {
            text += ' ';
            for (std::size_t i = 0; i < layout.notes.size(); ++i) {
                if (i > 0) text += "; ";
                text += layout.notes[i];
            }
            text += '.';
        }
        return BarMessage{std::move(text), "text-cursor-input", 0, true};
    }
    switch (notes.xfa_kind) {
    case 1:
        return BarMessage{
            std::string(i18n::tr("This is a dynamic XFA form, which Quib Pro can't display "
                                 "yet. What you see is the file's placeholder page.")),
            "triangle-alert", 0, false};
    case 0:
        return BarMessage{std::string(i18n::tr("XFA form: its fields and its XFA data are kept in "
                                               "step, so other viewers show what you fill in.")),
                          "text-cursor-input", 0, true};
    // Other kinds are not described as XFA and go on to the test for ordinary fields.
    default: break;
    }
    // Fields of kind 3 alone make no interactive form.
    if (std::ranges::any_of(notes.field_kinds, [](std::uint8_t k) { return k != 3; })) {
        return BarMessage{fill("This document contains {n} interactive form fields.",
                               {{"n", std::to_string(notes.field_kinds.size())}}),
                          "text-cursor-input", 0, true};
    }
    return std::nullopt;
}

}  // namespace

// True when the user lacks owner access and at least one bit of the mask is clear. Permission bits
// 0xF3C give false because all are set; 0xF38 gives true. Bits outside the mask have no influence.
bool unlock_may_help(bool owner_access, std::uint32_t permission_bits) {
    constexpr std::uint32_t user_permissions = 0xF3C;
    return !owner_access && (~permission_bits & user_permissions) != 0;
}

// The buttons depend on the notes as well as on the message, so both should describe the same
// document. Dismiss is always there and comes first.
std::vector<NoticeButton> notice_buttons(const DocumentNotes& notes, const BarMessage& message,
                                         bool can_unlock) {
    std::vector<NoticeButton> buttons{NoticeButton::Dismiss};
    if (message.highlight_button) buttons.push_back(NoticeButton::HighlightToggle);
    if (notes.scripts_off) buttons.push_back(NoticeButton::JavaScriptConsole);
    // Security takes precedence over repair: a secured document gets no Details button even if it
    // was repaired.
    if (is_secured(notes)) {
        buttons.push_back(NoticeButton::SecuritySettings);
        if (can_unlock) buttons.push_back(NoticeButton::Unlock);
    } else if (notes.repaired && notes.field_kinds.empty()) {
        // Only a repair is worth the details: with fields the form message speaks first.
        buttons.push_back(NoticeButton::Details);
    }
    return buttons;
}

// Any one of the three grants lifts the restriction, so an encrypted document opened with owner
// access does not count as secured.
bool is_secured(const DocumentNotes& notes) {
    return notes.encrypted && !notes.modify_granted && !notes.full_access && !notes.owner_access;
}

// The order of the tests is the precedence: scripts turned off, nesting too deep, security, form,
// repair, then warnings. The first two replace the form's message entirely, including any script
// notice already appended to it.
std::optional<BarMessage> notes_message(const DocumentNotes& notes) {
    std::optional<BarMessage> form = form_note(notes);
    // The form's own message comes first; what its opening scripts changed follows it.
    if (form && !notes.opening_script_notice.empty()) {
        // The full stop is added here, so the notice is expected to come without one.
        form->text += ' ';
        form->text += notes.opening_script_notice;
        form->text += '.';
    }
    if (notes.scripts_off) {
        return BarMessage{std::string(i18n::tr("This form's scripts are turned off because one ran "
                                               "too long. Reopen the document to run them again.")),
                          "triangle-alert", 0, true};
    }
    if (notes.form_too_deep) {
        return BarMessage{std::string(i18n::tr("This form is nested too deeply to fill: fields "
                                               "more than 64 levels down can't be shown or filled.")),
                          "triangle-alert", 0, false};
    }
    const std::string_view secured_text =
        i18n::tr("This document is secured. Some changes are restricted by its security settings.");
    if (is_secured(notes)) {
        // A secured form keeps its own icon and highlight button and gains the security sentence,
        // rather than showing the lock message.
        if (form) {
            form->text += ' ';
            form->text += secured_text;
            return form;
        }
        return BarMessage{std::string(secured_text), "lock", 0, false};
    }
    if (form) return form;
    if (notes.repaired) {
        return BarMessage{std::string(i18n::tr("This file was damaged and has been repaired. Saving "
                                               "keeps the repaired version.")),
                          "bandage", 0, false};
    }
    // Only the first warning is shown, and only when nothing above applied.
    if (!notes.warnings.empty()) return BarMessage{notes.warnings.front(), "triangle-alert", 0, false};
    return std::nullopt;
}

// The status is stored as its number, which signature_message compares with 0 and 2; renumbering
// the enum would change the bars. Without a signer certificate, certified_by stays empty.
SignatureSummary signature_summary(const sign::SignatureReport& report) {
    SignatureSummary summary{report.is_signed, report.certified,
                             static_cast<std::uint8_t>(report.status), {}};
    if (!report.signer_certificate) return summary;
    const sign::DistinguishedName& subject = report.signer_certificate->subject;
    std::string who = subject.display_name();
    // The organisation is optional and follows the display name after a comma.
    if (const auto organisation = subject.organization()) who += ", " + std::string(*organisation);
    const auto issuer = report.signer_certificate->issuer.common_name();
    // Both templates end with a full stop, so the text can be put after "Certified by" without
    // adding one.
    summary.certified_by =
        issuer ? fill("{who}, certificate issued by {issuer}.",
                      {{"who", who}, {"issuer", std::string(*issuer)}})
               : fill("{who}, certificate issued by an unknown issuer.", {{"who", who}});
    return summary;
}

// Unsigned signature fields are left out first; if none is signed there is no bar. A certifying
// signature is considered before the overall state of the others.
std::optional<BarMessage> signature_message(std::span<const SignatureSummary> signatures) {
    // Holds pointers into the caller's span, which is enough because they are not used after the
    // call.
    std::vector<const SignatureSummary*> signed_ones;
    for (const SignatureSummary& s : signatures) {
        if (s.has_signature) signed_ones.push_back(&s);
    }
    if (signed_ones.empty()) return std::nullopt;
    const auto certifying =
        std::ranges::find_if(signed_ones, [](const SignatureSummary* s) { return s->certifies; });
    // Takes the first certifying signature and names its signer only when its status is 0;
    // otherwise the general messages below apply.
    if (certifying != signed_ones.end() && (*certifying)->status == 0) {
        return BarMessage{fill("Certified by {by}", {{"by", (*certifying)->certified_by}}),
                          "badge-check", blue, false};
    }
    // Status 2 also counts as a problem, so invalid must be tested first: statuses 0, 1, 2 give
    // the red bar, while 0 and 1 give the orange one.
    const bool invalid = std::ranges::any_of(signed_ones, [](auto* s) { return s->status == 2; });
    const bool problems = std::ranges::any_of(signed_ones, [](auto* s) { return s->status != 0; });
    if (invalid) {
        return BarMessage{std::string(i18n::tr("At least one signature is invalid.")), "circle-x", red, false};
    }
    if (problems) {
        return BarMessage{std::string(i18n::tr("At least one signature has problems.")),
                          "triangle-alert", orange, false};
    }
    return BarMessage{std::string(i18n::tr("Signed and all signatures are valid.")), "circle-check",
                      green, false};
}

// Both templates use the same two placeholders in a different order; they are filled by name, so
// one list of values serves both.
std::string snapshot_message(std::string_view source, std::uint64_t revision, bool is_revision) {
    return fill(is_revision ? "You are viewing revision {rev} of “{from}”. It is a snapshot: "
                                 "changes here won't affect the original."
                               : "You are viewing the signed version of “{from}” (revision {rev}). "
                                 "It is a snapshot: changes here won't affect the original.",
                {{"rev", std::to_string(revision)}, {"from", std::string(source)}});
}

}  // namespace folionix::ui::canvas
