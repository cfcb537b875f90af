// The Sign dialog's pages in headless frames: where it opens, what each page offers and the
// refusals of its checks.
#include <gtest/gtest.h>

#include "support/dialog_frames.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {
namespace {

class SignDialogFrames : public folionix::testing::DialogFrames {
  protected:
    void open(std::optional<std::uint8_t> certify = std::nullopt) {
        app_.sign_opening = sign_ui::SignOpening{0, {}, std::nullopt, certify};
        app_.dialog.open(settings::Dialog::Sign);
    }
    bool shows(std::string_view label, std::string_view role = "") {
        return find(show(), label, role).has_value();
    }
};

settings::DigitalIdEntry entry(std::string path, std::optional<std::string> unusable = {}) {
    return {std::move(path), "Ann Lee", "Ann Lee", "", "2030.01.01", std::move(unusable)};
}

TEST_F(SignDialogFrames, AnEmptyListOpensOnTheConfigurationPageWithoutBack) {
    open();
    EXPECT_TRUE(shows("Configure a Digital ID for Signing"));
    EXPECT_TRUE(shows("Save", "Button"));
    EXPECT_FALSE(shows("Back", "Button"));
    click("Save");
    EXPECT_TRUE(shows("Enter a name."));
    click("Use a Digital ID from a file", "RadioButton");
    EXPECT_TRUE(shows("Continue", "Button"));  // the primary button follows the choice
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.sign_dialog);  // nothing typed outlives the dialog
}

TEST_F(SignDialogFrames, ChooserSelectsUsableEntriesAndRemovesOnlyFiles) {
    app_.settings.digital_ids = {entry("/ids/missing.p12", "it has expired"),
                                 entry("/ids/ann.p12")};
    open();
    EXPECT_TRUE(shows("Sign with a Digital ID"));
    ASSERT_TRUE(app_.sign_dialog);
    EXPECT_EQ(app_.sign_dialog->selection, 1u);
    click("Remove");
    EXPECT_TRUE(shows("Remove \"Ann Lee\" from this list? The file itself is not deleted."));
    // The confirmation row's Remove is drawn first in the tree walk order; both are buttons.
    const WidgetTree tree = show();
    std::vector<std::uint64_t> removes;
    for (const auto& [id, node] : tree.nodes)
        if (node.label == "Remove" && node.role == "Button")
            removes.push_back(id);
    ASSERT_EQ(removes.size(), 1u);  // the button row hides its own while asking
    frame({{WidgetAction::Click, removes.front()}});
    show();
    EXPECT_EQ(app_.settings.digital_ids.size(), 1u);
    EXPECT_FALSE(app_.sign_dialog->selection);  // only the unusable entry is left
    EXPECT_EQ(app_.sign_dialog->page, sign_ui::SignPage::Choose);
}

TEST_F(SignDialogFrames, CertifyingTitlesThePageAndAsksForThePermissions) {
    app_.settings.digital_ids = {entry("/ids/ann.p12")};
    open(sign_ui::kDefaultCertifyLevel);
    click("Continue");
    EXPECT_TRUE(shows("Certify as \"Ann Lee\""));
    EXPECT_TRUE(shows("Permitted actions after certifying"));
    EXPECT_TRUE(shows("The signature will be invisible."));
    EXPECT_TRUE(shows("Sign", "Button"));
    click("Sign");
    // No document tab: the page stays with the refusal, a sentence like every other.
    EXPECT_TRUE(shows("Open a document to sign."));
    app_.sign_dialog->error = "malformed data: the digital ID file ends early";
    EXPECT_TRUE(shows("Malformed data: the digital ID file ends early"));
    click("Back");
    EXPECT_TRUE(shows("Sign with a Digital ID"));
}

}  // namespace
}  // namespace folionix::ui
