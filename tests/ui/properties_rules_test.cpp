// The rules of Document Properties and Protect Using Password, apart from drawing: texts of the
// Advanced and Fonts tabs, the Security tab's rows from permission bits, the password rules and
// the protection edit.
#include <gtest/gtest.h>

#include "engine/document/permissions.hpp"
#include "ui/dialogs/properties.hpp"
#include "ui/dialogs/protection.hpp"

namespace folionix::ui::dialogs {
namespace {

// The unit is chosen from the exact count before rounding: 1048575 is still below 1048576, so it
// is divided by 1024, and 1023.999 rounds to "1024.0 KB" instead of moving on to "1.0 MB". Below
// 1024 the same unrounded count stands inside and outside the brackets.
TEST(PropertiesTexts, FileSizeRoundsAboveOneKibibyteAndKeepsTheExactCount) {
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {1, "1 byte (1 byte)"},
        {512, "512 bytes (512 bytes)"},
        {1023, "1023 bytes (1023 bytes)"},
        {1536, "1.5 KB (1536 bytes)"},
        {1048575, "1024.0 KB (1048575 bytes)"},
        {1048576, "1.0 MB (1048576 bytes)"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(file_size_text(bytes), text) << bytes;
}

// Sizes come in as points, 72 to the inch: 612 / 72 = 8.5 inches, and 8.5 × 25.4 = 215.9 mm.
// Inches and centimetres show two decimals, millimetres and points one.
TEST(PropertiesTexts, PageSizeInEachUnit) {
    using folionix::settings::Units;
    EXPECT_EQ(page_size_text(612, 792, Units::Millimetres), "215.9 \u00d7 279.4 mm");
    EXPECT_EQ(page_size_text(612, 792, Units::Inches), "8.50 \u00d7 11.00 in");
    EXPECT_EQ(page_size_text(612, 792, Units::Centimetres), "21.59 \u00d7 27.94 cm");
    EXPECT_EQ(page_size_text(595.3f, 841.9f, Units::Points), "595.3 \u00d7 841.9 pt");
}

// The values are name, type, optional encoding, embedded and subset. The name does not reach the
// text, and a missing encoding takes its separator with it.
TEST(PropertiesTexts, FontLineNamesEncodingAndEmbedding) {
    EXPECT_EQ(font_description({"CPPDRE+DejaVuSerif", "TrueType", std::nullopt, true, true}),
              "TrueType \u00b7 Embedded subset");
    EXPECT_EQ(font_description({"CPPDRE+DejaVuSerif", "TrueType", "WinAnsiEncoding", true, true}),
              "TrueType \u00b7 WinAnsiEncoding \u00b7 Embedded subset");
    EXPECT_EQ(font_description({"Helvetica", "Type1", "WinAnsiEncoding", false, false}),
              "Type1 \u00b7 WinAnsiEncoding \u00b7 Not embedded (substituted)");
    // An empty type keeps its place, so the text begins with the separator.
    EXPECT_EQ(font_description({"F", "", std::nullopt, true, false}), " \u00b7 Embedded");
}

// The argument is the number of revisions. The newest gets no button, so 3 gives 2 and 1, while 20
// starts at 19 and ends after twelve entries at 8. Zero is an edge case of its own because the
// numbers are unsigned and 0 - 1 would wrap.
TEST(PropertiesTexts, RevisionButtonsNewestFirstAtMostTwelve) {
    EXPECT_TRUE(revision_buttons(0).empty());
    EXPECT_TRUE(revision_buttons(1).empty());
    EXPECT_EQ(revision_buttons(3), (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(revision_buttons(20),
              (std::vector<std::uint64_t>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8}));
}

// Percentages round to whole numbers, and FitWidth ignores the number stored beside it.
TEST(PropertiesTexts, MagnificationFace) {
    using Kind = folionix::organize::Magnification::Kind;
    EXPECT_EQ(magnification_text({Kind::Percent, 150}), "150%");
    EXPECT_EQ(magnification_text({Kind::Percent, 137.4}), "137%");
    EXPECT_EQ(magnification_text({Kind::FitWidth, 150}), "Fit Width");
    EXPECT_EQ(magnification_text({}), "Default");
}

// Permission bits as the security handler reports them, to the rows of the Security tab.
TEST(SecurityTab, RowsFollowThePermissionBits) {
    struct Case {
        const char* what;
        // In order: method, permission bits, opened with the owner password, protection still
        // waiting for a save.
        engine::EncryptionInfo info;
        std::string_view printing;
        // The fourth value is the accessibility row, which needs bit 0x200: 0xfffff3e0 has it and
        // 0xfffff0e0 does not. The last two are commenting and form filling, and bit 0x20 alone
        // turns on both.
        std::array<bool, 6> allowed;
        bool unlock;
    };
    // Printing reads two bits: 0x4 allows it and 0x800 raises it to high resolution, so
    // 0xfffff3fc, with 0x4 set and 0x800 clear, gives "Low resolution". The first and fourth cases
    // hold the same bits and differ in the owner flag, which lifts the restrictions and leaves
    // nothing to unlock.
    const std::vector<Case> cases = {
        // Commenting, filling and accessibility only (P -3104).
        {"user, comment and fill", {"RC4, 128-bit", 0xfffff3e0u, false, false}, "Not allowed",
         {false, false, false, true, true, true}, true},
        // Low-quality printing; assembly through the modify bit (P -3076).
        {"user, low printing", {"AES, 256-bit", 0xfffff3fcu, false, false}, "Low resolution",
         {true, true, true, true, true, true}, true},
        // Revision 2 of P -64 after its reserved bits were read as their older partners.
        {"revision 2, nothing", {"RC4, 40-bit", 0xfffff0c0u, false, false}, "Not allowed",
         {false, false, false, false, false, false}, true},
        {"owner password", {"RC4, 128-bit", 0xfffff3e0u, true, false}, "High resolution",
         {true, true, true, true, true, true}, false},
        {"everything granted", {"AES, 128-bit", 0xffffffffu, false, false}, "High resolution",
         {true, true, true, true, true, true}, false},
        // Forms can be filled through the annotate bit alone.
        {"annotate only", {"AES, 128-bit", 0xfffff0e0u, false, false}, "Not allowed",
         {false, false, false, false, true, true}, true},
    };
    for (const Case& c : cases) {
        const SecurityRows rows = security_rows(c.info);
        EXPECT_EQ(rows.printing, c.printing) << c.what;
        EXPECT_EQ(rows.allowed, c.allowed) << c.what;
        EXPECT_EQ(rows.show_unlock, c.unlock) << c.what;
    }
}

TEST(SecurityTab, OpenedWithNamesThePendingProtectionFirst) {
    // The pending flag wins over the password text: the same kind of info without it reads "User
    // password". It also hides the unlock offer, although these bits do restrict.
    EXPECT_EQ(security_rows({"AES, 256-bit", 0xfffff0c4u, false, true}).opened_with,
              "\u2014 (protection is applied when you save)");
    EXPECT_FALSE(security_rows({"AES, 256-bit", 0xfffff0c4u, false, true}).show_unlock);
    // Even with no permission bit set, the owner password is described as unrestricted.
    EXPECT_EQ(security_rows({"AES, 256-bit", 0, true, false}).opened_with,
              "Owner password (no restrictions apply)");
    EXPECT_EQ(security_rows({"AES, 256-bit", 0, false, false}).opened_with, "User password");
}

// Length and number of character classes must both suffice. Seven characters stay weak even with
// four classes, and eight accented letters in two cases reach Medium, so case is recognised
// outside ASCII. Twelve characters with three classes are Strong, but sixteen of one class are
// Weak.
TEST(PasswordStrength, ClassesAndLength) {
    struct Case {
        const char* password;
        PasswordStrength strength;
    };
    const std::vector<Case> cases = {
        {"abcDEF123456", PasswordStrength::Strong},   // 12 characters, three classes
        {"abcDEF12345", PasswordStrength::Medium},    // 11 characters
        {"aB3!xY9", PasswordStrength::Weak},          // four classes, 7 characters
        {"abcd efgh", PasswordStrength::Medium},      // lower case and a space
        {"abcdefghijklmnop", PasswordStrength::Weak},  // one class
        {"\u00e9\u00e9\u00e9\u00e9\u00c9\u00c9\u00c9\u00c9", PasswordStrength::Medium},
        // Caseless letters and digits of other scripts count in no class.
        {"\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d",
         PasswordStrength::Weak},
        {"abcdefgh\u0663\u0663\u0663\u0663", PasswordStrength::Weak},
        {"", PasswordStrength::Weak},
    };
    for (const Case& c : cases)
        EXPECT_EQ(password_strength(c.password), c.strength) << c.password;
}

TEST(ProtectForm, PasswordChecks) {
    ProtectForm form;
    // The empty password is reported before a mismatch, so a filled confirmation does not change
    // the message.
    EXPECT_EQ(check_new_password(form), "Type a password.");
    form.confirmation = "x";
    EXPECT_EQ(check_new_password(form), "Type a password.");
    form.password = "secret";
    EXPECT_EQ(check_new_password(form), "The passwords don't match.");
    form.confirmation = "secret";
    EXPECT_EQ(check_new_password(form), std::nullopt);  // even though it is weak

    // The form starts at AES-256, which accepts letters outside ASCII; the three lower levels
    // refuse the same text.
    form.password = form.confirmation = "caf\u00e9";
    EXPECT_EQ(check_new_password(form), std::nullopt);
    for (const std::uint8_t level : {0, 1, 2}) {
        form.level = EncryptionLevel{level};
        EXPECT_EQ(check_new_password(form),
                  "This compatibility level supports only plain ASCII passwords.");
    }
    form.level = EncryptionLevel::Aes256;
    // A soft hyphen is dropped from AES-256 passwords: nothing would be left.
    form.password = form.confirmation = "\u00ad";
    // Both texts are filled and equal, so the earlier checks pass and the refusal comes from what
    // remains after the password is prepared. The wording is left open here.
    EXPECT_TRUE(check_new_password(form).has_value());
}

TEST(ProtectForm, RcFourLevelsEncryptTheMetadataAndKeepTheChoice) {
    ProtectForm form;
    form.password = form.confirmation = "pw";
    form.encrypt_metadata = false;
    for (const std::uint8_t level : {3, 2, 1, 0}) {
        form.level = EncryptionLevel{level};
        // The form asks for unencrypted metadata. Levels 3 and 2 follow that, while 1 and 0
        // override it in the settings. The cast makes a failure print a number, since a
        // std::uint8_t streams as a character.
        EXPECT_EQ(protect_edit_settings(form).encrypt_metadata, level < 2) << int{level};
    }
    // The override stays in the returned settings, so going back to a higher level finds the
    // user's choice intact.
    EXPECT_FALSE(form.encrypt_metadata);
}

TEST(ProtectForm, EditCarriesThePasswordForItsPurposeAndEveryOption) {
    ProtectForm form;
    form.password = form.confirmation = "pw";
    form.printing = 2;
    form.changes = 0;
    form.allow_copy = false;
    form.allow_screen_reader = true;
    form.level = EncryptionLevel::Aes128;
    // A new form is for viewing, so the one typed password becomes the open password.
    engine::SecuritySettings viewing = protect_edit_settings(form);
    ASSERT_TRUE(viewing.open_password);
    EXPECT_EQ(viewing.open_password->view(), "pw");
    EXPECT_FALSE(viewing.permissions_password);
    // Without a permissions password every permission is granted.
    EXPECT_EQ(viewing.permission_bits(), 0xffffffffu);
    EXPECT_EQ(viewing.level, 2);

    form.for_viewing = false;
    const engine::SecuritySettings editing = protect_edit_settings(form);
    EXPECT_FALSE(editing.open_password);
    ASSERT_TRUE(editing.permissions_password);
    // The mask leaves the bits that restrict something. Printing 2 gives 0x4 and 0x800, the screen
    // reader gives 0x200, and changes 0 adds nothing: 0x804 + 0x200 = 0xa04.
    EXPECT_EQ(editing.permission_bits() & engine::kRestrictionMask, 0xa04u);
    form.allow_copy = true;
    // Copying adds bit 0x10, so 0xa04 becomes 0xa14.
    EXPECT_EQ(protect_edit_settings(form).permission_bits() & engine::kRestrictionMask, 0xa14u);

    const engine::EditOp op = security_edit_from_prompt(form);
    ASSERT_TRUE(std::holds_alternative<engine::EditOp::ProtectWithPassword>(op.data));
}

TEST(ProtectForm, ResetEmptiesTextsAndRestoresDefaults) {
    ProtectForm form;
    form.password = form.confirmation = "typed";
    form.level = EncryptionLevel::Rc4_40;
    form.for_viewing = false;
    form.advanced_open = true;
    form.reset();
    EXPECT_TRUE(form.password.empty());
    EXPECT_TRUE(form.confirmation.empty());
    EXPECT_EQ(form.level, EncryptionLevel::Aes256);
    // This default is the printing choice that yielded bits 0x4 and 0x800 above.
    EXPECT_EQ(form.printing, 2);
    EXPECT_TRUE(form.for_viewing);
    EXPECT_TRUE(form.allow_screen_reader);
    EXPECT_FALSE(form.advanced_open);
}

}  // namespace
}  // namespace folionix::ui::dialogs
