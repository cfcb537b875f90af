// Password protection and its removal through the session: the checks, the permission bits, and
// what a saved file holds after protecting, removing and undoing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "cos/save_options.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "session_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::kCorpus;
using testing::read_file;

// A nullopt leaves that password unset, while an empty string sets an empty one. The check gives
// these different messages, so the rows below depend on the difference.
SecuritySettings settings(std::optional<std::string> open, std::optional<std::string> owner,
                          std::uint8_t level = 3) {
    SecuritySettings s;
    if (open) s.open_password = SecretText(*open);
    if (owner) s.permissions_password = SecretText(*owner);
    s.level = level;
    return s;
}

TEST(SecurityCheck, RefusesInTheDocumentedOrder) {
    // U+00AD in UTF-8. Password preparation for AES-256 drops it, so alone it amounts to an empty
    // password, and "pass" followed by it amounts to "pass".
    const std::string soft_hyphen = "\xC2\xAD";
    const std::string accented = "caf\xC3\xA9";
    struct Row {
        SecuritySettings s;
        std::string_view message;  // empty: accepted
    };
    // Rows that break two rules fix the order of the checks: two empty passwords are reported as
    // equal, not as empty, so the comparison comes before the test for emptiness. The ASCII rule
    // is tried at levels 0 and 2, and the same accented password is accepted at level 3.
    const std::vector<Row> rows = {
        {settings(std::nullopt, std::nullopt),
         "enter a password to open the document, a permissions password, or both"},
        {settings("same", "same"),
         "the open password and the permissions password must be different"},
        {settings("", "owner"), "passwords can't be empty"},
        {settings("", ""), "the open password and the permissions password must be different"},
        {settings(accented, std::nullopt, 2),
         "this compatibility level supports only plain ASCII passwords; use AES-256 (Acrobat X "
         "and later)"},
        {settings("tab\there", std::nullopt, 0),
         "this compatibility level supports only plain ASCII passwords; use AES-256 (Acrobat X "
         "and later)"},
        {settings(soft_hyphen, std::nullopt, 3),
         "passwords can't be empty or made only of characters that passwords ignore, such as soft "
         "hyphens"},
        {settings("pass" + soft_hyphen, "pass", 3),
         "the open password and the permissions password must be different (PDF readers treat "
         "these two as the same password)"},
        // Revisions 2 to 4 keep only the first 32 bytes.
        {settings(std::string(32, 'a') + "1", std::string(32, 'a') + "2", 1),
         "the open password and the permissions password must be different (PDF readers treat "
         "these two as the same password)"},
        {settings(accented, std::nullopt, 3), ""},
        {settings(std::nullopt, "owner", 0), ""},
        {settings("user", "owner", 2), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        const auto result = check_security_settings(r.s);
        if (r.message.empty()) {
            EXPECT_TRUE(result) << result.error().to_string();
        } else {
            // Fatal, because the next line reads the error, which exists just when the check
            // refused.
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().to_string(), r.message);
        }
    }
}

TEST(SecurityCheck, PermissionBitsFollowTheChoices) {
    struct Row {
        std::uint8_t printing, changes;
        bool copy, readers;
        std::uint32_t bits;
    };
    // The values add up from single bits. Printing 2 is 4 + 2048 = 2052, changes 3 is 256 + 32 =
    // 288, and changes 4 adds 8 for 296. Copying is 16 + 512 = 528, which already holds the 512 of
    // screen readers, so the last row is 2052 + 288 + 528 = 2868.
    const std::vector<Row> rows = {
        {0, 0, false, false, 0},      {1, 0, false, false, 4},      {2, 0, false, false, 2052},
        {0, 1, false, false, 1024},   {0, 2, false, false, 256},    {0, 3, false, false, 288},
        {0, 4, false, false, 296},    {0, 0, true, false, 528},     {0, 0, false, true, 512},
        {2, 3, true, true, 2868},
    };
    for (const Row& r : rows) {
        // The permissions password has to be set here: without one, permission_bits ignores the
        // choices and returns all ones, as the end of this test shows.
        SecuritySettings s = settings(std::nullopt, "owner");
        s.printing = r.printing;
        s.changes = r.changes;
        s.allow_copy = r.copy;
        s.allow_screen_readers = r.readers;
        EXPECT_EQ(s.permission_bits(), r.bits);
    }
    SecuritySettings open_only = settings("user", std::nullopt);
    open_only.printing = 0;
    EXPECT_EQ(open_only.permission_bits(), 0xFFFFFFFFu) << "nothing restricted without an owner";
}

// With a fixed seed, the counter is what makes successive draws differ. Two comment identities
// take it from 0 to 4, and two calls of random_bytes take it on to 12, so every draw has to
// advance it or names would repeat.
TEST(ChangeIds, CommentNamesAreDistinctVersion4UuidsAndRandomDrawsAdvanceTheCounter) {
    ChangeContext context;
    context.id_seed = 42;
    context.change_date = "D:20261217100000Z";
    const CommentIdentity a = new_comment_identity(context);
    const CommentIdentity b = new_comment_identity(context);
    EXPECT_EQ(context.id_counter, 4u);
    EXPECT_NE(a.name, b.name);
    // The fixed 4 is the UUID version, and the [89ab] digit holds the two variant bits, 10 in
    // binary.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(a.name, uuid)) << a.name;
    EXPECT_EQ(a.date, context.change_date);
    const auto r1 = random_bytes(context);
    const auto r2 = random_bytes(context);
    EXPECT_EQ(context.id_counter, 12u);
    EXPECT_NE(r1, r2);
}

// Writes bytes to a temporary file and asks qpdf to check them; none when qpdf is missing.
std::optional<bool> qpdf_accepts(const cos::Bytes& bytes, std::string_view password) {
    // Returning nullopt lets a caller tell "couldn't check" from "qpdf refused", so the tests
    // still run on a machine without qpdf.
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0) return std::nullopt;
    // The process id keeps test processes running side by side off each other's file. Calls within
    // one process reuse the name, which works because each call removes its file before returning.
    const auto path = std::filesystem::temp_directory_path() /
                      ("folionix-protect-" + std::to_string(::getpid()) + ".pdf");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before qpdf opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string command = "qpdf --password='" + std::string(password) + "' --check '" +
                                path.string() + "' >/dev/null 2>&1";
    // This is a wait status, not an exit code, so it has to be unpacked with WIFEXITED and
    // WEXITSTATUS below.
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    // Exit 3 means warnings only, which qpdf gives for files it still reads correctly.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

// One engine and the id of the document under test. Tests change the document through the engine,
// then look at it from two sides: doc() for the session's state, and saved() with reopen() for
// what a reader of the written file would meet.
class Protection : public ::testing::Test {
protected:
    void SetUp() override { FOLIONIX_REQUIRE_CORPUS(); }

    // The id goes into the member because ASSERT_TRUE can be used just in functions returning
    // void.
    void open(const std::string& file, std::optional<std::string_view> password = std::nullopt) {
        auto opened = engine.open_bytes(file, password, read_file(kCorpus / file));
        ASSERT_TRUE(opened) << opened.error().to_string();
        id = *opened;
    }
    // Looks the document up on every call, so a check after a change or an undo sees the current
    // state. The id must name an open document, since the result of find is dereferenced.
    const OpenDocument& doc() const { return *engine.find(id); }
    // A failed save is reported without stopping the test and gives empty bytes, which the checks
    // that follow then fail to open.
    cos::Bytes saved() const {
        auto bytes = doc().document->save(cos::SaveOptions{});
        EXPECT_TRUE(bytes) << bytes.error().to_string();
        return bytes ? *bytes : cos::Bytes{};
    }
    // Opens the bytes without the engine, so no password or handler held by the session can
    // influence the result. A nullopt password stands for a reader who gives none.
    static cos::Result<cos::Document> reopen(const cos::Bytes& bytes,
                                             std::optional<std::string> password) {
        return cos::Document::open(cos::make_buffer(cos::Bytes(bytes)),
                                   cos::PasswordCredentials{std::move(password)});
    }

    Engine engine = fixed_clock_engine();
    std::uint64_t id = 0;
};

TEST_F(Protection, SavedFileOpensWithEitherPasswordAtEveryLevel) {
    open("structure/minimal.pdf");
    // All four levels run on the same open document. The undo at the end of each round takes the
    // protection off, so the next level again starts from an unprotected file.
    for (std::uint8_t level = 0; level <= 3; ++level) {
        SCOPED_TRACE(int(level));
        SecuritySettings s = settings("user", "owner", level);
        s.printing = 1;
        s.changes = 3;
        ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::ProtectWithPassword{std::move(s)}}));
        EXPECT_EQ(doc().undo.back().label, "Protect with password");
        EXPECT_EQ(doc().undo.back().action.template_text, "Protect with password");
        const cos::Bytes bytes = saved();

        // Giving no password and giving a wrong one are separate errors.
        EXPECT_EQ(reopen(bytes, std::nullopt).error(), cos::Error::password_required());
        EXPECT_EQ(reopen(bytes, "wrong").error(), cos::Error::wrong_password());

        auto as_user = reopen(bytes, "user");
        ASSERT_TRUE(as_user) << as_user.error().to_string();
        const crypt::Permissions user = as_user->read_handler->permissions();
        EXPECT_FALSE(user.owner);
        const auto p = static_cast<std::uint32_t>(user.bits);
        // Revision 2 (level 0) has no separate high-quality printing: it follows printing.
        const std::uint32_t high_quality = level == 0 ? 0x800u : 0u;
        // The mask 0xF3C picks out the eight permission bits. Printing 1 and changes 3 give 4 +
        // 288 = 0x124, and at level 0 the high-quality bit 0x800 makes it 0x924.
        EXPECT_EQ(p & 0xF3Cu, 4u | 288u | high_quality) << "print, fill forms, annotate; nothing else";
        // The mask covers bits 7, 8 and 13 to 32, which carry no permission and must be written as
        // ones.
        EXPECT_EQ(p & 0xFFFFF0C0u, 0xFFFFF0C0u) << "reserved bits set as the format requires";

        // The same file opened with the other password reports owner rights, despite the limits
        // chosen above.
        auto as_owner = reopen(bytes, "owner");
        ASSERT_TRUE(as_owner) << as_owner.error().to_string();
        EXPECT_TRUE(as_owner->read_handler->permissions().owner);

        // Without qpdf the result is empty and this check is left out.
        if (auto ok = qpdf_accepts(bytes, "user")) {
            EXPECT_TRUE(*ok);
        }
        ASSERT_TRUE(engine.undo(id));
    }
}

TEST_F(Protection, OnlyAPermissionsPasswordOpensWithoutOneButRestricts) {
    open("structure/minimal.pdf");
    SecuritySettings s = settings(std::nullopt, "owner", 2);
    s.allow_copy = true;
    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::ProtectWithPassword{std::move(s)}}));
    const cos::Bytes bytes = saved();
    // No password is needed to open, but the reader then comes in as a user, not as the owner, and
    // is held to the permission bits.
    auto opened = reopen(bytes, std::nullopt);
    ASSERT_TRUE(opened) << opened.error().to_string();
    const crypt::Permissions p = opened->read_handler->permissions();
    EXPECT_FALSE(p.owner);
    // Copying alone was allowed: 16 + 512 = 528.
    EXPECT_EQ(static_cast<std::uint32_t>(p.bits) & 0xF3Cu, 528u);
}

TEST_F(Protection, OnlyAnOpenPasswordGetsAnUnknownOwnerPassword) {
    open("structure/minimal.pdf");
    ASSERT_TRUE(engine.apply_change(
        id, EditOp{EditOp::ProtectWithPassword{settings("user", std::nullopt, 3)}}));
    // With no permissions password chosen, the settings restrict nothing, so a reader with the
    // open password may do everything and yet must not count as the owner.
    const cos::Bytes bytes = saved();
    auto as_user = reopen(bytes, "user");
    ASSERT_TRUE(as_user);
    EXPECT_FALSE(as_user->read_handler->permissions().owner)
        << "the open password must not double as the permissions password";
    // Everything allowed; bits 1 and 2 are clear in every written /P.
    EXPECT_EQ(static_cast<std::uint32_t>(as_user->read_handler->permissions().bits), 0xFFFFFFFCu);
}

TEST_F(Protection, RemovingSecurityNeedsOwnerRightsAndGivesAnOpenFile) {
    // "view" opens the file with user rights, which aren't enough to change its security.
    open("encrypted/R3-user-view-owner-master.pdf", "view");
    const EditOp remove{EditOp::RemoveSecurity{}};
    auto refused = engine.apply_change(id, remove);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Error::not_permitted("changing the security settings"));
    EXPECT_TRUE(doc().undo.empty());

    // Unlocking raises the rights of the document already open under this id, so the same
    // operation that was just refused now goes through.
    ASSERT_TRUE(engine.unlock(id, "master"));
    // Kept for comparison after the undo, which has to put back the same password and not merely
    // some protection.
    const auto passwords_before = view_of(doc().save_passwords.full);
    ASSERT_TRUE(passwords_before);
    ASSERT_TRUE(engine.apply_change(id, remove));
    EXPECT_FALSE(doc().save_passwords.full);
    EXPECT_EQ(doc().undo.back().label, "Remove security");
    const cos::Bytes open_bytes = saved();
    auto opened = reopen(open_bytes, std::nullopt);
    ASSERT_TRUE(opened) << opened.error().to_string();
    // Both the handler and the trailer's Encrypt entry must be gone: a file encrypted with an
    // empty password would also open without one.
    EXPECT_FALSE(opened->read_handler);
    EXPECT_FALSE(opened->trailer.get("Encrypt"));
    if (auto ok = qpdf_accepts(open_bytes, "")) {
        EXPECT_TRUE(*ok);
    }

    // Undo brings the protection back for the next save.
    ASSERT_TRUE(engine.undo(id));
    // The save made while the protection was off must not stick: saving after the undo encrypts
    // again.
    EXPECT_EQ(reopen(saved(), std::nullopt).error(), cos::Error::password_required());
    EXPECT_EQ(view_of(doc().save_passwords.full), passwords_before);
    ASSERT_TRUE(engine.redo(id));
    EXPECT_TRUE(reopen(saved(), std::nullopt));
    EXPECT_FALSE(doc().save_passwords.open);
}

TEST_F(Protection, UndoingAProtectionSavesTheFileInTheClearAgain) {
    open("structure/minimal.pdf");
    const std::uint64_t counter = doc().change_counter;
    ASSERT_TRUE(engine.apply_change(
        id, EditOp{EditOp::ProtectWithPassword{settings("user", "owner")}}));
    // writing_encryption tells how the next save will encrypt, so protection can be seen here
    // before anything is written.
    EXPECT_TRUE(cos::writing_encryption(*doc().document).handler);
    EXPECT_EQ(view_of(doc().save_passwords.open), "user");
    EXPECT_EQ(view_of(doc().save_passwords.full), "owner");
    ASSERT_TRUE(doc().shared_renderer_password);
    // The renderer is given the open password, not the one with full rights.
    EXPECT_EQ(doc().shared_renderer_password->view(), "user");
    ASSERT_TRUE(engine.undo(id));
    EXPECT_FALSE(cos::writing_encryption(*doc().document).handler);
    EXPECT_FALSE(doc().save_passwords.open);
    EXPECT_FALSE(doc().save_passwords.full);
    EXPECT_FALSE(doc().shared_renderer_password);
    EXPECT_TRUE(reopen(saved(), std::nullopt));
    // The counter goes up for the change and again for the undo, so it doesn't return to its old
    // value. The modified flag does go back, since the document is again as it was opened.
    EXPECT_EQ(doc().change_counter, counter + 2);
    EXPECT_FALSE(doc().modified);
}

TEST_F(Protection, RemovingFromAnOpenDocumentSaysItIsNotProtected) {
    open("structure/minimal.pdf");
    auto result = engine.apply_change(id, EditOp{EditOp::RemoveSecurity{}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the document isn't protected");
    // Protecting and removing in one batch leaves nothing to remove afterwards either.
    ASSERT_TRUE(engine.apply_change(
        id, EditOp{EditOp::Batch{"Try", {EditOp{EditOp::ProtectWithPassword{settings("u", "o")}},
                                         EditOp{EditOp::RemoveSecurity{}}}}}));
    // The removal found the protection set by the step before it, so steps of a batch see each
    // other's results. Otherwise the batch would have failed as the single removal above did.
    EXPECT_FALSE(cos::writing_encryption(*doc().document).handler);
    EXPECT_EQ(doc().undo.back().label, "Try");
}

TEST_F(Protection, AFailedBatchLeavesDocumentHistoryAndCounterUntouched) {
    open("structure/minimal.pdf");
    const std::uint64_t counter = doc().change_counter;
    // The protection step is valid and the 45 degree turn in the nested batch is not, so the
    // failure comes after a change has already been made and that change has to be taken back too.
    const EditOp batch{EditOp::Batch{
        "Protect and rotate",
        {EditOp{EditOp::ProtectWithPassword{settings("user", "owner")}},
         EditOp{EditOp::Batch{"inner", {EditOp{EditOp::RotatePages{{0}, 45}}}}}}}};
    auto result = engine.apply_change(id, batch);
    ASSERT_FALSE(result);
    // The message of the innermost step comes out as it is, without the names of the batches
    // around it.
    EXPECT_EQ(result.error().to_string(), "rotation must be a multiple of 90 degrees");
    EXPECT_FALSE(cos::writing_encryption(*doc().document).handler);
    EXPECT_FALSE(doc().document->encryption_changed);
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_TRUE(doc().redo.empty());
    EXPECT_EQ(doc().change_counter, counter);
    EXPECT_FALSE(doc().modified);

    // A refused check fails the same way, before anything is drawn.
    auto refused = engine.apply_change(
        id, EditOp{EditOp::ProtectWithPassword{settings(std::nullopt, std::nullopt)}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(doc().change_counter, counter);
}

TEST_F(Protection, EmptyBatchIsOneNamedStep) {
    open("structure/minimal.pdf");
    // A batch without operations still counts as a step: it takes its label from the batch, has
    // the class Other, and can be undone by that name.
    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::Batch{"Set document title", {}}}));
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().undo.back().label, "Set document title");
    EXPECT_EQ(doc().undo.back().action.value, "Set document title");
    EXPECT_EQ(doc().undo.back().change_class, ChangeClass::Other);
    EXPECT_EQ(engine.undo(id).value(), "Set document title");
}

TEST_F(Protection, AChangeThatThrowsIsAnErrorAndChangesNothing) {
    open("structure/minimal.pdf");
    const std::uint64_t counter = doc().change_counter;
    // An int is thrown because it isn't a std::exception and has no what() text, which leads to
    // the "unknown error" wording. The exception must stop at the engine and come back as an
    // ordinary error.
    auto result = folionix::testing::commit(engine, id, "Throw", [](cos::Document&) -> Result<void> { throw 7; });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the change failed unexpectedly (unknown error)");
    EXPECT_EQ(doc().change_counter, counter);
    EXPECT_TRUE(doc().undo.empty());
}

TEST(ApplyChange, UnknownDocument) {
    Engine engine;
    // Nothing was opened in this engine, so the id is what gets refused, not the removal.
    EXPECT_EQ(engine.apply_change(7, EditOp{EditOp::RemoveSecurity{}}).error(),
              Error::no_such_document());
}

}  // namespace
}  // namespace folionix::engine
