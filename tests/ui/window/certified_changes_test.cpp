// A certified document asks before the first change its certification forbids: the change waits
// for the answer, allowed changes go through, and the saved file's certification is judged as
// the answers made it, by the program's own validation and by pdfsig.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/commands/certified_changes.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/temp_files.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui {
namespace {

using engine::EditOp;

EditOp sticky_note() {
    engine::NewComment note;
    note.geometry = engine::comment_tool::StickyNote{{100, 380}, 1};
    note.contents = "after certifying";
    note.author = "Ann";
    return EditOp{EditOp::AddComment{std::move(note)}};
}

EditOp fill_text(std::string text) {
    return EditOp{EditOp::FillField{"text", {engine::FieldValue::Text{std::move(text)}}}};
}

class CertifiedChanges : public testing::DialogFrames {
  protected:
    void SetUp() override { FOLIONIX_REQUIRE_CORPUS(); }

    // The corpus form certified by the program at that level, shown in a new tab.
    std::uint64_t open_certified(std::uint8_t level) {
        const auto form = app_.engine.open_bytes(
            "field-types.pdf", std::nullopt,
            cos::make_buffer(testing::read_file_bytes(testing::kCorpus / "forms/field-types.pdf")));
        EXPECT_TRUE(form);
        const auto signer = sign::pkcs12::load_digital_id(
            testing::read_file_bytes(testing::kCorpus /
                                     "signatures/pki/testing-ca/interm/signer1-long.pfx"),
            "");
        EXPECT_TRUE(signer);
        sign::SignRequest request;
        request.certify = true;
        request.certify_level = level;
        const auto certified = app_.engine.sign_document(*form, *signer, request);
        EXPECT_TRUE(certified) << certified.error().to_string();
        app_.engine.close(*form);
        return open_bytes("certified.pdf", (*certified)->storage());
    }

    std::uint64_t open_bytes(const std::string& name, const cos::Bytes& bytes) {
        const auto opened = app_.finish_open(name, cos::make_buffer(cos::Bytes(bytes)), false);
        EXPECT_TRUE(opened) << (opened ? "" : opened.error());
        return opened.value_or(0);
    }

    std::size_t steps(std::uint64_t id) { return app_.engine.find(id)->undo.size(); }

    // The saved update, read back: the certifying signature's status by the program's own
    // validation, and pdfsig's account of the same file.
    std::pair<sign::SignatureStatus, std::string> saved_verdict(std::uint64_t id) {
        const auto saved = app_.engine.write_document(id);
        EXPECT_TRUE(saved);
        const testing::TempFile file((*saved)->bytes(), "saved.pdf");
        engine::Engine reader;
        const auto back = reader.open_bytes("saved.pdf", std::nullopt, *saved);
        EXPECT_TRUE(back);
        const auto& reports = reader.find(*back)->signature_reports;
        EXPECT_FALSE(reports.empty());
        const sign::SignatureStatus status =
            reports.empty() ? sign::SignatureStatus::Unknown : reports.front().status;
        return {status, testing::command_output("pdfsig " + file.path() + " 2>&1")};
    }
};

TEST_F(CertifiedChanges, EachLevelAsksOnlyAboutTheChangesItForbids) {
    struct Case {
        std::uint8_t level;
        bool comment_asked;
        bool fill_asked;
    };
    for (const Case c : {Case{1, true, true}, Case{2, true, false}, Case{3, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        const std::uint64_t id = open_certified(c.level);
        ASSERT_NE(id, 0u);
        // Metadata is never part of what a certification guards.
        EXPECT_TRUE(editing::apply_edit(app_, EditOp{EditOp::SetMetadata{"Title", "New"}}));
        EXPECT_EQ(editing::apply_edit(app_, fill_text("filled")), !c.fill_asked);
        EXPECT_EQ(app_.dialog.is_open(), c.fill_asked);
        if (c.fill_asked) click("Cancel");
        EXPECT_EQ(editing::apply_edit(app_, sticky_note()), !c.comment_asked);
        EXPECT_EQ(app_.dialog.is_open(), c.comment_asked);
        if (c.comment_asked) click("Cancel");
        EXPECT_FALSE(app_.command_state.held_certified_edit);
        EXPECT_EQ(steps(id), 1u + !c.fill_asked + !c.comment_asked);

        // Only what the certification allows was made: it still holds once saved.
        const auto [status, pdfsig] = saved_verdict(id);
        EXPECT_NE(status, sign::SignatureStatus::Invalid);
        EXPECT_NE(pdfsig.find("Signature is Valid."), std::string::npos) << pdfsig;
        app_.close_tab(*app_.active_tab);
    }
}

TEST_F(CertifiedChanges, GoingOnMakesTheHeldChangeAndAsksNoMore) {
    const std::uint64_t id = open_certified(2);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(editing::apply_edit(app_, sticky_note()));
    EXPECT_EQ(steps(id), 0u) << "nothing changes before the answer";
    const auto tree = show();
    EXPECT_TRUE(find(tree, "“certified.pdf” is certified with only form fill-in and signing "
                           "allowed.",
                     ""));
    click("Make the change");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(steps(id), 1u);
    EXPECT_TRUE(editing::apply_edit(app_, sticky_note()));
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(steps(id), 2u);

    // The certification is broken, as the user was told; the signed bytes themselves still
    // verify, so pdfsig sees a valid signature over a part of the file.
    const auto [status, pdfsig] = saved_verdict(id);
    EXPECT_EQ(status, sign::SignatureStatus::Invalid);
    EXPECT_NE(pdfsig.find("Signature is Valid."), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Not total document signed"), std::string::npos) << pdfsig;
}

TEST_F(CertifiedChanges, UndoneBackToTheCertifiedStateItAsksAgain) {
    const std::uint64_t id = open_certified(2);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(editing::apply_edit(app_, sticky_note()));
    click("Make the change");
    ASSERT_EQ(steps(id), 1u);
    // A change after the breaking one follows it; undone, the breaking change still stands.
    EXPECT_TRUE(editing::apply_edit(app_, sticky_note()));
    EXPECT_FALSE(app_.dialog.is_open());
    editing::undo_redo(app_, true);
    EXPECT_TRUE(editing::apply_edit(app_, sticky_note()));
    EXPECT_FALSE(app_.dialog.is_open());
    editing::undo_redo(app_, true);
    editing::undo_redo(app_, true);
    ASSERT_EQ(steps(id), 0u) << "back to the certified state";
    EXPECT_FALSE(editing::apply_edit(app_, sticky_note()));
    EXPECT_TRUE(app_.dialog.is_open()) << "the forbidden change is asked about again";
    click("Cancel");
    EXPECT_EQ(steps(id), 0u);
    // Redone, the broken state is back and asks no more.
    editing::undo_redo(app_, false);
    EXPECT_TRUE(editing::apply_edit(app_, sticky_note()));
    EXPECT_FALSE(app_.dialog.is_open());
    editing::undo_redo(app_, true);
    editing::undo_redo(app_, true);
    ASSERT_EQ(steps(id), 0u);
    // Saved at the certified state, the certification holds.
    const auto [status, pdfsig] = saved_verdict(id);
    EXPECT_NE(status, sign::SignatureStatus::Invalid);
    EXPECT_NE(pdfsig.find("Signature is Valid."), std::string::npos) << pdfsig;
}

// Saving flattens Fill & Sign items when the user asked for it, but not on a certified document
// whose certification forbids the content change: the check mark stays a comment, and the
// saved file's certification holds.
TEST_F(CertifiedChanges, SavingKeepsFillAndSignItemsOfACertifiedDocument) {
    const std::uint64_t id = open_certified(3);
    ASSERT_NE(id, 0u);
    app_.settings.flatten_fill_sign = true;
    // The saved file is read back below by the program's validation and pdfsig.
    app_.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                    std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    engine::NewComment mark;
    mark.geometry = engine::comment_tool::Symbol{{100, 300, 120, 320}, 0};
    mark.author = "Ann";
    ASSERT_TRUE(editing::apply_edit(app_, EditOp{EditOp::AddComment{std::move(mark)}}));
    const folionix::testing::TempFolder folder("certified-save");
    const std::filesystem::path target = folder.path() / "saved.pdf";
    ASSERT_TRUE(files::save_document(app_, id, target, false)) << app_.status_text.value_or("");
    const cos::Bytes saved = testing::read_file_bytes(target);
    engine::Engine reader;
    const auto back = reader.open_bytes("saved.pdf", std::nullopt, cos::make_buffer(cos::Bytes(saved)));
    ASSERT_TRUE(back);
    ASSERT_FALSE(reader.find(*back)->signature_reports.empty());
    EXPECT_NE(reader.find(*back)->signature_reports.front().status, sign::SignatureStatus::Invalid);
    const std::string pdfsig = testing::command_output("pdfsig '" + target.string() + "' 2>&1");
    EXPECT_NE(pdfsig.find("Signature is Valid."), std::string::npos) << pdfsig;
}

// A certified file made elsewhere (no changes allowed, its pieces behind references) is guarded
// the same way.
TEST_F(CertifiedChanges, TheCorpusCertificationForbidsEveryChangeButMetadata) {
    const std::uint64_t id = open_bytes(
        "certified-docmdp.pdf",
        testing::read_file_bytes(testing::kCorpus / "signatures/pyhanko-certified-docmdp.pdf"));
    ASSERT_NE(id, 0u);
    const cos::Document& document = *app_.engine.find(id)->document;
    const EditOp rotate{EditOp::RotatePages{{0}, 90}};
    EXPECT_EQ(engine::certification_broken_by(document, sticky_note()), 1);
    EXPECT_EQ(engine::certification_broken_by(document, rotate), 1);
    EXPECT_FALSE(engine::certification_broken_by(document, EditOp{EditOp::SetMetadata{"Title", "x"}}));

    EXPECT_FALSE(editing::apply_edit(app_, rotate));
    click("Cancel");
    EXPECT_EQ(steps(id), 0u);
    EXPECT_EQ(app_.status_text, "The change was not made; the certification stays valid");
    EXPECT_FALSE(editing::apply_edit(app_, rotate));
    click("Make the change");
    EXPECT_EQ(steps(id), 1u);
    EXPECT_EQ(saved_verdict(id).first, sign::SignatureStatus::Invalid);
}

}  // namespace
}  // namespace folionix::ui
