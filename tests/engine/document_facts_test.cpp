/*
 * Checks what the engine reports about an open document: its encryption label, permission
 * predicates, page boxes, content counts and title. Most tests turn a FixtureSpec into PDF bytes,
 * open them in an Engine and hand the OpenDocument that find returns to the function under test.
 * One test reads real encrypted files instead and is skipped when the corpus is absent. A document
 * is reached through its Engine, so the engine stays in scope for as long as the document is used.
 */
#include "engine/document/document_facts.hpp"

#include <gtest/gtest.h>

#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::build_fixture;
using testing::FixtureSpec;

// The default name matters to the title tests, which expect "report.pdf" whenever the document's
// own title is not shown. With no password given, the engine receives an empty optional. A failed
// open is recorded as a test failure and yields the id 0.
std::uint64_t open(Engine& engine, const FixtureSpec& spec,
                   std::optional<std::string_view> password = {}, std::string name = "report.pdf") {
    auto id = engine.open_bytes(std::move(name), password, build_fixture(spec));
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

// The default of -4 sets each bit of the 32-bit PDF permission value except the lowest two, so
// nothing is restricted. Tests that need restrictions pass -3904, which is 0xFFFFF0C0 and clears
// the bits for printing, changing, copying and commenting.
FixtureSpec encrypted(crypt::Algorithm algorithm, std::int32_t permissions = -4) {
    FixtureSpec spec;
    spec.algorithm = algorithm;
    spec.permissions = permissions;
    return spec;
}

TEST(EncryptionLabel, NamesTheAlgorithmOfEachHandler) {
    const std::vector<std::pair<crypt::Algorithm, std::string>> cases = {
        {crypt::Algorithm::Rc4Key40, "RC4, 40-bit"},
        {crypt::Algorithm::Rc4Key128, "RC4, 128-bit"},
        {crypt::Algorithm::Aes128, "AES, 128-bit"},
        {crypt::Algorithm::Aes256, "AES, 256-bit"},
    };
    for (const auto& [algorithm, label] : cases) {
        Engine engine;
        // Opening with the user password is what makes owner_unlocked false below, even though the
        // default permissions restrict nothing.
        const auto info =
            encryption_label(*engine.find(open(engine, encrypted(algorithm), "user")));
        ASSERT_TRUE(info) << label;
        EXPECT_EQ(info->label, label);
        EXPECT_FALSE(info->owner_unlocked);
        EXPECT_FALSE(info->security_changed);
    }
    // A document without encryption has no label at all, rather than an empty one.
    Engine engine;
    EXPECT_FALSE(encryption_label(*engine.find(open(engine, FixtureSpec{}))));
}

TEST(EncryptionLabel, CorpusFilesOfEachRevision) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "no corpus";
    struct Case {
        const char* file;
        const char* password;
        const char* label;
        bool owner;
    };
    // Revision 3 appears with both 40-bit and 128-bit keys, so the label has to follow the key
    // length and not the revision. The last column tells whether the password given opens the file
    // as its owner: "view" does not, "master" does.
    const std::vector<Case> cases = {
        {"encrypted/R2-user-view-owner-master.pdf", "view", "RC4, 40-bit", false},
        {"encrypted/R3-40bit.pdf", "623", "RC4, 40-bit", false},
        {"encrypted/R3-user-view-owner-master.pdf", "master", "RC4, 128-bit", true},
        {"encrypted/R4-RC4.pdf", "", "RC4, 128-bit", true},
        {"encrypted/R4-AES128.pdf", "", "AES, 128-bit", true},
        {"encrypted/R6-user-view-owner-master.pdf", "view", "AES, 256-bit", false},
    };
    for (const Case& c : cases) {
        Engine engine;
        const auto id =
            engine.open_bytes(c.file, c.password, testing::read_file(testing::kCorpus / c.file));
        ASSERT_TRUE(id) << c.file;
        const auto info = encryption_label(*engine.find(*id));
        ASSERT_TRUE(info) << c.file;
        EXPECT_EQ(info->label, c.label) << c.file;
        EXPECT_EQ(info->owner_unlocked, c.owner) << c.file;
    }
}

TEST(EncryptionLabel, FollowsChangesOfSecurityBeforeSaving) {
    Engine engine;
    // The permission bits deny nearly everything, yet the owner password lifts them. That is why
    // has_restrictions is false and has_full_permissions is true here, while the same bits give
    // the opposite answers in PermissionPredicates, where the user password is used.
    const auto id = open(engine, encrypted(crypt::Algorithm::Rc4Key40, -3904), "owner");
    const OpenDocument& doc = *engine.find(id);
    auto info = encryption_label(doc);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->owner_unlocked);
    EXPECT_FALSE(doc.has_restrictions());
    EXPECT_TRUE(has_full_permissions(doc));

    ASSERT_TRUE(folionix::testing::commit(engine, id, "Protect with password", [](cos::Document& d) -> Result<void> {
        crypt::EncryptionSettings settings;
        settings.user_password = "new";
        settings.owner_password = "newer";
        settings.permissions = -4;
        settings.algorithm = crypt::Algorithm::Aes128;
        d.set_encryption(settings);
        return {};
    }));
    // Nothing has been saved since the commit, so the label must come from the pending settings:
    // "RC4, 40-bit" has become "AES, 128-bit". Owner access does not carry over to the new
    // settings, although the file was opened with the old owner password.
    info = encryption_label(*engine.find(id));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->label, "AES, 128-bit");
    EXPECT_TRUE(info->security_changed);
    EXPECT_FALSE(info->owner_unlocked);

    ASSERT_TRUE(folionix::testing::commit(engine, id, "Remove security", [](cos::Document& d) -> Result<void> {
        d.remove_encryption();
        return {};
    }));
    // Removing encryption takes the label away at once, before any save.
    EXPECT_FALSE(encryption_label(*engine.find(id)));
}

TEST(PermissionPredicates, CopyRefusalAndUnparsedDocuments) {
    Engine engine;
    const OpenDocument& locked =
        *engine.find(open(engine, encrypted(crypt::Algorithm::Aes256, -3904), "user"));
    EXPECT_TRUE(locked.has_restrictions());
    EXPECT_FALSE(has_full_permissions(locked));
    const auto refused = check_copy_allowed(locked);
    // The error can only be read from a failed result, so the test stops here if copying was
    // allowed.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              "the document's security settings don't allow copying text and images; open it "
              "with the owner password to make this change");

    // This document is made by hand with nothing but a name. Copying is not refused, because there
    // are no security settings to refuse it, while changing and commenting are. Counts come out as
    // their defaults and the title falls back to the name.
    OpenDocument unparsed;
    unparsed.name = "damaged.pdf";
    EXPECT_TRUE(check_copy_allowed(unparsed));
    EXPECT_FALSE(has_full_permissions(unparsed));
    EXPECT_FALSE(can_modify(unparsed));
    EXPECT_FALSE(can_comment(unparsed));
    EXPECT_FALSE(encryption_label(unparsed));
    EXPECT_EQ(content_facts(unparsed), ContentFacts{});
    EXPECT_EQ(document_title(unparsed), "damaged.pdf");
}

// The boxes of every page for the page-boxes dialog; none for a document not parsed.
TEST(PageBoxes, EveryPageInOrderAndNoneUnparsed) {
    Engine engine;
    FixtureSpec spec;
    spec.pages = 2;
    spec.page_widths = {500, 300};
    const auto boxes = page_boxes(*engine.find(open(engine, spec)));
    ASSERT_EQ(boxes.size(), 2u);
    // Widths are compared as x1 - x0, so the check does not depend on where the box starts.
    EXPECT_EQ(boxes[0].media.x1 - boxes[0].media.x0, 500);
    EXPECT_EQ(boxes[1].media.x1 - boxes[1].media.x0, 300);
    EXPECT_TRUE(page_boxes(OpenDocument{}).empty());
}

TEST(ContentFacts, CountsCommentsRedactionMarksAndFields) {
    Engine engine;
    FixtureSpec spec;
    spec.annotation_subtypes = {"Link", "Popup",  "Text",        "Redact", "Widget",
                                "Ink",  "Redact", "PrinterMark", "3D"};
    spec.form_field = true;
    const OpenDocument& doc = *engine.find(open(engine, spec));
    // Nine annotations go in, yet no number reaches nine, because subtypes are sorted out before
    // counting. The second number is the two Redact entries, the same count that
    // redaction_mark_count returns.
    EXPECT_EQ(content_facts(doc), (ContentFacts{4, 2, 1, 0, 1}));
    EXPECT_EQ(redaction_mark_count(doc), 2u);
    // Asked again (as every frame does) the answer is the same.
    EXPECT_EQ(content_facts(doc), (ContentFacts{4, 2, 1, 0, 1}));
}

TEST(DocumentTitle, ShowsTheInformationTitleOnlyWhenItIsReal) {
    struct Case {
        std::optional<std::string> title;
        bool display;
        std::string shown;
    };
    // Titles are trimmed first, then "untitled" and the "about:" and "data:" forms are rejected
    // whatever their case. "about: blank" has a space after the colon and so counts as a real
    // title. With display off, even a good title gives way to the file name.
    const std::vector<Case> cases = {
        {"  Annual report ", true, "Annual report"}, {"Annual report", false, "report.pdf"},
        {"  UnTitled  ", true, "report.pdf"},        {"   ", true, "report.pdf"},
        {"about:blank", true, "report.pdf"},         {"DATA:text", true, "report.pdf"},
        {"about: blank", true, "about: blank"},      {"Über uns", true, "Über uns"},
        {std::nullopt, true, "report.pdf"},
    };
    for (const Case& c : cases) {
        Engine engine;
        FixtureSpec spec;
        spec.title = c.title;
        spec.display_doc_title = c.display;
        EXPECT_EQ(document_title(*engine.find(open(engine, spec))), c.shown)
            << c.title.value_or("(none)");
    }
}

}  // namespace
}  // namespace folionix::engine
