#include <gtest/gtest.h>

#include "ui/mail_attachment.hpp"
#include "ui/printer_label.hpp"
#include "ui/ui_scale.hpp"
#include "ui/unicode_space.hpp"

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

TEST(UiScale, ParsesAutoAndPercentagesWithinRange) {
    const std::pair<const char*, float> good[] = {
        {" 150% ", 1.5f}, {"150%%", 1.5f}, {"50", 0.5f}, {"300", 3.0f}, {"+100", 1.0f},
        {"\xC2\xA0" "200 %", 2.0f},  // no-break space and a space before the sign
    };
    for (const auto& [text, fraction] : good) {
        auto scale = parse_ui_scale(text);
        ASSERT_TRUE(scale) << text;
        EXPECT_EQ(std::get<float>(*scale), fraction) << text;
    }
    EXPECT_EQ(parse_ui_scale("AUTO"), UiScale(AutomaticScale{}));

    const std::pair<const char*, const char*> bad[] = {
        {"49", "ui-scale must be between 50% and 300%"},
        {"301", "ui-scale must be between 50% and 300%"},
        {"inf", "ui-scale must be between 50% and 300%"},
        {"nan", "ui-scale must be between 50% and 300%"},
        {" large% ", "ui-scale must be auto or a percentage, not large%"},
        {"", "ui-scale must be auto or a percentage, not "},
        {"autos", "ui-scale must be auto or a percentage, not autos"},
    };
    for (const auto& [text, message] : bad) {
        auto scale = parse_ui_scale(text);
        ASSERT_FALSE(scale) << text;
        EXPECT_EQ(scale.error(), message);
    }
}

struct FakeToolkit : ZoomControl {
    int keyboard_offs = 0;
    int sets = 0;
    float factor = 1.0f;
    void disable_keyboard_zoom() override { ++keyboard_offs; }
    float zoom_factor() const override { return factor; }
    void set_zoom_factor(float f) override {
        factor = f;
        ++sets;
    }
};

TEST(ApplyZoom, TouchesToolkitOnlyWhenFactorChanges) {
    FakeToolkit toolkit;
    std::optional<float> applied;
    apply_zoom(toolkit, 1.0f, applied);  // already at 1.0: no set, but keyboard zoom goes off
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
    EXPECT_EQ(trim_unicode("\u3000 a b\u2029\t"), "a b");
    EXPECT_EQ(trim_unicode("\u200B" "a"), "\u200B" "a");  // zero-width space is not white space
    EXPECT_EQ(trim_unicode("   "), "");
}

}  // namespace
}  // namespace folionix::ui
