// The Sign dialog warns before signing with a certificate outside its validity or without the
// signing key usage, and a second Sign goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "ui/sign_ui/certificate_warning.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {
namespace {

const std::filesystem::path kInterm = testing::kCorpus / "signatures/pki/testing-ca/interm";

class SigningCertificateWarning : public folionix::testing::DialogFrames {
  protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        app_.engine.clock.now = [] { return std::int64_t{1767225600}; };  // 2026-01-01 UTC
    }

    // The corpus form in a tab and the Sign dialog on its last page with the one ID.
    void sign_with(const std::string& pfx) {
        const auto opened = app_.finish_open(
            "form.pdf",
            cos::make_buffer(testing::read_file_bytes(testing::kCorpus / "forms/field-types.pdf")),
            false);
        ASSERT_TRUE(opened);
        const std::string path = std::filesystem::absolute(kInterm / pfx).string();
        app_.settings.digital_ids = {{path, "Signer", "Issuer", "", "2030.01.01", std::nullopt}};
        app_.sign_opening = sign_ui::SignOpening{0, {}, std::nullopt, std::nullopt};
        app_.dialog.open(settings::Dialog::Sign);
        click("Continue");
    }
    std::string shown_warning() {
        for (const auto& [id, node] : show().nodes)
            if (node.label && node.label->starts_with("The certificate of")) return *node.label;
        return {};
    }

    // Signs with the ID: the first Sign shows the warning and stays, the second goes on to the
    // save step without repeating it.
    void expect_warned_once(const std::string& pfx, std::string_view says) {
        sign_with(pfx);
        click("Sign");
        const std::string warning = shown_warning();
        EXPECT_NE(warning.find(says), std::string::npos) << warning;
        EXPECT_TRUE(app_.dialog.is_open());
        click("Sign");
        EXPECT_EQ(shown_warning(), "");
    }
};

TEST_F(SigningCertificateWarning, AnExpiredCertificateIsNamedBeforeSigning) {
    expect_warned_once("signer1.pfx",
                       "is valid only from 2020.01.01 00:00:00 UTC to 2022.01.01 00:00:00 UTC");
}

TEST_F(SigningCertificateWarning, ACertificateNotMeantForSigningIsNamedBeforeSigning) {
    expect_warned_once("decrypter1.pfx", "is not meant for signing");
}

TEST_F(SigningCertificateWarning, AUsableCertificateSignsWithoutAWord) {
    sign_with("signer1-long.pfx");
    click("Sign");
    EXPECT_EQ(shown_warning(), "");
}

}  // namespace
}  // namespace folionix::ui
