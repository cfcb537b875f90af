/*
 * Checks four small rules: which paths count as a mail program's attachment folder, when a zoom
 * change reaches the toolkit, how a printer target is labelled and which characters trimming
 * removes. The tests share no state. The zoom test counts calls on a fake toolkit, and the others
 * compare results with fixed values.
 */
#include <gtest/gtest.h>

#include "base/white_space.hpp"
#include "ui/files/mail_attachment.hpp"
#include "ui/print/printer_label.hpp"
#include "ui/theme/zoom.hpp"

namespace folionix::ui {
namespace {

TEST(MailAttachmentFolder, MatchesNormalisedSubstrings) {
    const std::pair<const char*, bool> cases[] = {
        {R"(C:\Users\a\AppData\Local\Microsoft\Windows\INetCache\Content.Outlook\X1Y2\offer.pdf)", true},
        {R"(C:\Users\a\Documents\offer.pdf)", false},
        {"", false},
        {"/home/a/.local/Microsoft.OutlookForWindowsData/x.pdf", true},
        {"/Users/a/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/x.pdf", true},
        // a non-ASCII capital is not folded
        {"/TEMPORARY INTERNET FİLES/CONTENT.OUTLOOK/x.pdf", false},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(mail_attachment_folder(path), expected) << path;
    }
}

struct FakeToolkit : ZoomControl {
    int keyboard_offs = 0;
    int sets = 0;
    float factor = 1.0f;
    void disable_keyboard_zoom() override { ++keyboard_offs; }
    float zoom_factor() const override { return factor; }
    // Stores the factor as well as counting, so that a later call to zoom_factor() reports what
    // was last set.
    void set_zoom_factor(float f) override {
        factor = f;
        ++sets;
    }
};

TEST(ApplyZoom, TouchesToolkitOnlyWhenFactorChanges) {
    FakeToolkit toolkit;
    std::optional<float> applied;
    apply_zoom(toolkit, 1.0f, applied);  // already at 1.0: no set, but keyboard zoom goes off
    // The two calls with 1.5 share `applied`, which must stay the same variable across calls: the
    // second asks for the factor already in place, so sets stays at 1. Keyboard zoom goes off once
    // over all three calls.
    apply_zoom(toolkit, 1.5f, applied);
    apply_zoom(toolkit, 1.5f, applied);
    EXPECT_EQ(toolkit.keyboard_offs, 1);
    EXPECT_EQ(toolkit.sets, 1);
    EXPECT_EQ(applied, 1.5f);
}

TEST(PrinterLabel, OnlyTheExactBrowserIdIsTranslated) {
    EXPECT_EQ(print_ui::printer_label(print_ui::browser_target_id), "Browser's print dialog");
    EXPECT_EQ(print_ui::printer_label("browser"), "browser");
    EXPECT_EQ(print_ui::printer_label("Office Laser"), "Office Laser");
}

TEST(TrimUnicode, RemovesUnicodeSpacesOnly) {
    EXPECT_EQ(base::trim_white_space("\u3000 a b\u2029\t"), "a b");
    EXPECT_EQ(base::trim_white_space("\u200B" "a"), "\u200B" "a");  // zero-width space is not white space
    EXPECT_EQ(base::trim_white_space("   "), "");
}

}  // namespace
}  // namespace folionix::ui
