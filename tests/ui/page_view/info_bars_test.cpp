/*
 * Checks the texts, icons and buttons of the bars above a document. notes_message picks one
 * message from the DocumentNotes by precedence, and notice_buttons then takes the same notes with
 * that message to choose the buttons. For signatures, signature_summary reduces a report to a few
 * fields, and signature_message combines the summaries of the whole document into one line.
 * unlock_may_help judges from the permission bits whether unlocking could gain anything.
 */
#include <gtest/gtest.h>

#include "ui/canvas/info_bars.hpp"

namespace folionix::ui::canvas {
namespace {

// Shared because the sentence stands alone for a secured document and is also appended to the
// dynamic XFA messages.
constexpr std::string_view secured_text =
    "This document is secured. Some changes are restricted by its security settings.";

TEST(InfoBars, NotesMessageByPrecedence) {
    DocumentNotes secured;
    secured.encrypted = true;
    struct Case {
        const char* what;
        DocumentNotes notes;
        std::string text;
        std::string_view icon;
        bool highlight;
    };
    // Several notes start as a copy of the secured one, so the message expected for them also
    // shows whether the security sentence is appended or displaced.
    DocumentNotes dynamic_xfa = secured;
    dynamic_xfa.xfa_kind = 1;
    DocumentNotes scripts_off = secured;
    scripts_off.scripts_off = true;
    scripts_off.field_kinds = {0};
    DocumentNotes only_kind_3;
    // Fields of kind 3 alone do not make the form speak, so the repair is reported. Next to other
    // kinds they are counted: 3, 0, 1 gives three fields.
    only_kind_3.field_kinds = {3, 3};
    only_kind_3.repaired = true;
    DocumentNotes fields;
    fields.field_kinds = {3, 0, 1};
    DocumentNotes warned;
    warned.warnings = {"first", "second"};
    DocumentNotes owner = secured;
    owner.owner_access = true;
    DocumentNotes laid_out = dynamic_xfa;
    // One page, two fields and two remarks. The remarks are joined with a semicolon, and the
    // summary replaces the placeholder text of the plain dynamic form.
    laid_out.xfa_layout = XfaLayout{1, 2, {"a subform was left out", "a font was replaced"}};
    DocumentNotes too_deep = fields;
    too_deep.form_too_deep = true;
    DocumentNotes scripted;
    scripted.xfa_kind = 0;
    scripted.opening_script_notice = "the scripts' notice";
    const Case cases[] = {
        {"secured alone", secured, std::string(secured_text), "lock", false},
        {"dynamic XFA and secured", dynamic_xfa,
         "This is a dynamic XFA form, which Quib Pro can't display yet. What you see is the file's "
         "placeholder page. " + std::string(secured_text),
         "triangle-alert", false},
        {"laid-out form with its notes", laid_out,
         "Dynamic XFA form laid out from its template: 1 page, 2 fields. a subform was left out; a "
         "font was replaced. " + std::string(secured_text),
         "text-cursor-input", true},
        {"scripts off beats secured", scripts_off,
         "This form's scripts are turned off because one ran too long. Reopen the document to run "
         "them again.",
         "triangle-alert", true},
        {"kind 3 fields only: the repair", only_kind_3,
         "This file was damaged and has been repaired. Saving keeps the repaired version.", "bandage", false},
        {"fields counted whole", fields, "This document contains 3 interactive form fields.",
         "text-cursor-input", true},
        {"first warning", warned, "first", "triangle-alert", false},
        {"a form too deep to fill says so over its count", too_deep,
         "This form is nested too deeply to fill: fields more than 64 levels down can't be shown "
         "or filled.",
         "triangle-alert", false},
        {"opening scripts follow the form", scripted,
         "XFA form: its fields and its XFA data are kept in step, so other viewers show what you "
         "fill in. the scripts' notice.",
         "text-cursor-input", true},
    };
    for (const Case& c : cases) {
        const auto message = notes_message(c.notes);
        // Must be an ASSERT, as the lines below dereference the message; a missing one ends the
        // test at that case.
        ASSERT_TRUE(message) << c.what;
        EXPECT_EQ(message->text, c.text) << c.what;
        EXPECT_EQ(message->icon, c.icon) << c.what;
        EXPECT_EQ(message->highlight_button, c.highlight) << c.what;
    }
    // Encryption with owner access yields no message, as nothing is restricted for the owner.
    EXPECT_FALSE(notes_message(owner));
    EXPECT_FALSE(notes_message(DocumentNotes{}));
}

TEST(InfoBars, SignatureMessageCertifiedFirstThenTheWorstStatus) {
    // The fields are: signed, certifies, status and the certifier's text. Status 0 is valid, 1 has
    // problems and 2 is invalid.
    const SignatureSummary certified{true, true, 0, "Ann, certificate issued by CA."};
    const SignatureSummary invalid{true, false, 2, ""};
    const SignatureSummary troubled_certifier{true, true, 1, ""};
    const SignatureSummary valid{true, false, 0, ""};
    const SignatureSummary unsigned_field{false, false, 2, ""};

    const SignatureSummary a[] = {certified, invalid};
    // A valid certifying signature is reported even beside an invalid one.
    EXPECT_EQ(signature_message(a)->text, "Certified by Ann, certificate issued by CA.");
    const SignatureSummary b[] = {troubled_certifier, valid};
    // A certifier that has problems itself loses that precedence and counts like any other
    // signature.
    EXPECT_EQ(signature_message(b)->text, "At least one signature has problems.");
    const SignatureSummary c[] = {valid, invalid, troubled_certifier};
    // The worst status wins wherever it stands: 0, 2, 1 gives invalid, not the last one's
    // problems.
    EXPECT_EQ(signature_message(c)->text, "At least one signature is invalid.");
    const SignatureSummary d[] = {valid, unsigned_field};
    // The unsigned field carries status 2, which must not count; with nothing else signed there is
    // no message at all.
    EXPECT_EQ(signature_message(d)->icon, "circle-check");
    const SignatureSummary e[] = {unsigned_field};
    EXPECT_FALSE(signature_message(e));
}

TEST(InfoBars, TheCertifierIsNamedFromTheSignersCertificate) {
    using Name = sign::DistinguishedName;
    const auto name = [](std::vector<Name::Attribute> attributes) {
        Name n;
        n.attributes = std::move(attributes);
        return n;
    };
    // Builds a valid, certifying report around the given certificate and returns the text for the
    // certifier. The check inside makes sure that signature_summary passes on the flags and maps
    // Valid to status 0.
    const auto certified_by = [](std::optional<sign::x509::Certificate> certificate) {
        sign::SignatureReport report;
        report.is_signed = report.certified = true;
        report.status = sign::SignatureStatus::Valid;
        report.signer_certificate = std::move(certificate);
        const SignatureSummary summary = signature_summary(report);
        EXPECT_TRUE(summary.has_signature && summary.certifies && summary.status == 0);
        return summary.certified_by;
    };
    sign::x509::Certificate full;
    full.subject = name({{"2.5.4.3", "Ann Smith"}, {"2.5.4.10", "Acme"}});
    full.issuer = name({{"2.5.4.10", "Trust Org"}, {"2.5.4.3", "Acme Root CA"}});
    EXPECT_EQ(certified_by(full), "Ann Smith, Acme, certificate issued by Acme Root CA.");
    sign::x509::Certificate bare;
    bare.subject = name({{"2.5.4.3", "Ann Smith"}});
    // An issuer with just an organisation is called unknown; the organisation does not stand in
    // for the common name.
    bare.issuer = name({{"2.5.4.10", "Trust Org"}});
    EXPECT_EQ(certified_by(bare), "Ann Smith, certificate issued by an unknown issuer.");
    EXPECT_EQ(certified_by(std::nullopt), "");
    // Feeds the derived text into the message, which puts "Certified by" in front; the text brings
    // its own full stop.
    const SignatureSummary summaries[] = {SignatureSummary{true, true, 0, certified_by(full)}};
    EXPECT_EQ(signature_message(summaries)->text,
              "Certified by Ann Smith, Acme, certificate issued by Acme Root CA.");
}

TEST(InfoBars, NoticeButtonsGoWithTheMessage) {
    using enum NoticeButton;
    DocumentNotes secured;
    secured.encrypted = true;
    DocumentNotes repaired;
    repaired.repaired = true;
    DocumentNotes repaired_form = repaired;
    repaired_form.field_kinds = {0};
    DocumentNotes repaired_secured = secured;
    repaired_secured.repaired = true;
    DocumentNotes scripts_off;
    scripts_off.scripts_off = true;
    scripts_off.field_kinds = {0};
    DocumentNotes warned;
    warned.warnings = {"a warning"};
    struct Case {
        const char* what;
        DocumentNotes notes;
        bool can_unlock;
        std::vector<NoticeButton> buttons;
    };
    // Dismiss comes first in each case. Details goes with the repair message, so it disappears
    // when the form or the security message is shown instead. Unlock needs both the security
    // message and can_unlock: the plain warning has can_unlock set and still offers Dismiss alone.
    const Case cases[] = {
        {"nothing offered: Dismiss alone", warned, true, {Dismiss}},
        {"secured, restricted", secured, true, {Dismiss, SecuritySettings, Unlock}},
        {"secured, nothing to unlock", secured, false, {Dismiss, SecuritySettings}},
        {"repaired", repaired, false, {Dismiss, Details}},
        {"repaired with fields: the form speaks", repaired_form, false, {Dismiss, HighlightToggle}},
        {"repaired and secured", repaired_secured, false, {Dismiss, SecuritySettings}},
        {"scripts off", scripts_off, false, {Dismiss, HighlightToggle, JavaScriptConsole}},
    };
    for (const Case& c : cases) {
        const auto message = notes_message(c.notes);
        ASSERT_TRUE(message) << c.what;
        EXPECT_EQ(notice_buttons(c.notes, *message, c.can_unlock), c.buttons) << c.what;
    }
}

TEST(InfoBars, UnlockCountsOnlyTheEightUserPermissions) {
    // 0xF3C is the sum of the eight bits in the loop below: 0x3C for 0x4 to 0x20 and 0xF00 for
    // 0x100 to 0x800.
    constexpr std::uint32_t all_user = 0xF3C;
    EXPECT_FALSE(unlock_may_help(false, all_user));
    EXPECT_FALSE(unlock_may_help(false, 0xFFFFFFFF));
    // Denying a bit outside the eight changes nothing.
    EXPECT_FALSE(unlock_may_help(false, all_user & ~0x1u));
    // 0x40 lies in the gap between the two groups, so a check by range instead of by mask would
    // fail here.
    EXPECT_FALSE(unlock_may_help(false, all_user & ~0x40u));
    for (const std::uint32_t bit : {0x4u, 0x8u, 0x10u, 0x20u, 0x100u, 0x200u, 0x400u, 0x800u}) {
        // One denied bit is enough: without 0x4 the permissions are 0xF38, and unlocking may help.
        // With owner access the same bits give false.
        EXPECT_TRUE(unlock_may_help(false, all_user & ~bit)) << bit;
        EXPECT_FALSE(unlock_may_help(true, all_user & ~bit)) << "owner access " << bit;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
