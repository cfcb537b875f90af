/*
 * Checks the rules behind the signing dialog without opening a window: the list of digital IDs and
 * its selection, the state the dialog opens with, the form that makes a new self-signed ID and its
 * file, and the request built from the choices. The tests fill in plain values, call the function
 * concerned and compare the result, so they share no state and need no order. `signer_id` and
 * `file_entry` supply IDs and list entries. The tests that load the corpus certificate require the
 * corpus first, and the saved-file test writes to a `Folder` and runs openssl and pk12util.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "sign/pkcs12/digital_id.hpp"
#include "sign/store/identities.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "ui/sign_ui/digital_ids.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_request.hpp"

namespace folionix::ui::sign_ui {
namespace {

namespace fs = std::filesystem;

const fs::path kSigner = testing::kCorpus / "signatures/pki/testing-ca/interm/signer1-long.pfx";

// A scratch directory that lives as long as the object. The process ID in its name keeps test
// processes that run side by side apart. Two objects with the same name in one process would share
// the directory, and the first one destroyed would delete it for both.
class Folder {
  public:
    explicit Folder(std::string_view name)
        : path_(fs::temp_directory_path() /
                (std::string(name) + "-" + std::to_string(::getpid()))) {
        // Process IDs come round again, so a killed run may have left this directory behind. An
        // old "Ann Lee.p12" in it would shift the file names that the save test expects.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A missing file reads as no bytes here, not as an error of its own, so callers put
// FOLIONIX_REQUIRE_CORPUS first.
sign::DigitalId signer_id() {
    std::ifstream in(kSigner, std::ios::binary);
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    const sign::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return sign::pkcs12::load_digital_id(bytes, "").value();
}

// Entries differ only in path and in whether `unusable` holds a reason. The path also decides the
// kind: "nss:ab" makes a store entry, "a.p12" a file entry.
settings::DigitalIdEntry file_entry(std::string path, bool usable = true) {
    settings::DigitalIdEntry entry{std::move(path), "n", "i", "", "2030.01.01", std::nullopt};
    if (!usable)
        entry.unusable = "it has expired";
    return entry;
}

TEST(SignDialogIds, EntryFromCertificateAndRememberReplacesInPlace) {
    FOLIONIX_REQUIRE_CORPUS();
    const sign::DigitalId id = signer_id();
    const settings::DigitalIdEntry entry = digital_id_entry("a.pfx", id.certificate);
    EXPECT_EQ(entry.name, "Alice");
    EXPECT_EQ(entry.issuer, "Intermediate CA");
    EXPECT_EQ(entry.email, "alice@example.com");
    EXPECT_EQ(entry.expires, "2030.01.01");
    EXPECT_FALSE(entry.unusable);
    // The year is padded to four digits, so 999 gives "0999".
    EXPECT_EQ(expiry_text({999, 12, 31, 0, 0, 0}), "0999.12.31");

    DigitalIds ids = {file_entry("x.p12"), file_entry("nss:ab")};
    EXPECT_EQ(remember_digital_id(ids, "a.pfx", id), 2u);  // appended, after the database's
    EXPECT_EQ(remember_digital_id(ids, "a.pfx", id), 2u);  // the same path once
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[1].path, "nss:ab");
    EXPECT_EQ(ids[2].name, "Alice");
}

TEST(SignDialogIds, StorePathsAndPrefixes) {
    struct Case {
        std::string_view path;
        bool store;
        std::string_view prefix;
    };
    // A store is known by its prefix with the colon, at the very start of the path. "keychain"
    // without the colon is an ordinary path, and so is one with "nss:" further in.
    for (const Case& c : {Case{"nss:", true, "Certificate database  \u00b7  "},
                          Case{"windows:", true, "Certificate database  \u00b7  "},
                          Case{"keychain:x", true, "Keychain  \u00b7  "},
                          Case{"keychain", false, ""}, Case{"/home/a/nss:b.p12", false, ""}}) {
        EXPECT_EQ(is_store_path(c.path), c.store) << c.path;
        EXPECT_EQ(source_prefix(c.path), c.prefix) << c.path;
    }
}

// The stale "nss:old" goes, the file entry moves to the front, and the listing follows with its
// usable ID before the unusable one. Bob's "0A 1B FF" becomes the path "nss:0a1bff", in lower case
// without spaces. Carol, whose last field is true, is left out, so three entries remain and not
// four.
TEST(SignDialogIds, StoreEntriesAreRebuiltAfterTheFileEntries) {
    FOLIONIX_REQUIRE_CORPUS();
    sign::store::IdentityListing listing;
    listing.usable.push_back(signer_id());
    listing.unusable.push_back({"Bob", "0A 1B FF", "it has expired", false});
    listing.unusable.push_back({"Carol", "01 02", "it has no private key", true});
    DigitalIds ids = {file_entry("nss:old"), file_entry("a.p12")};
    replace_store_entries(ids, listing);
    replace_store_entries(ids, listing);  // a second opening lists the same
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].path, "a.p12");
    EXPECT_EQ(ids[1].path, sign::store::identity_id(listing.usable[0].certificate));
    EXPECT_EQ(ids[1].name, "Alice");
    EXPECT_EQ(ids[2].path, "nss:0a1bff");
    EXPECT_EQ(ids[2].unusable, "it has expired");
}

TEST(SignDialogIds, RemovalRepairsTheSelection) {
    struct Case {
        std::vector<bool> usable;
        std::optional<std::size_t> selected;
        std::size_t removed;
        bool removes;
        std::optional<std::size_t> selected_after;
        SignPage page_after;
    };
    // The selection is an index, so a removal before it must shift it: with 2 selected, removing 0
    // gives 1, which is still the same ID. Only the loss of the selected entry makes a new choice.
    // In the fifth row nothing was selected, and nothing is selected afterwards although a usable
    // entry remains.
    const Case cases[] = {
        {{true, true, true}, 2, 0, true, 1, SignPage::Choose},        // moves down with the list
        {{false, true, true}, 2, 2, true, 1, SignPage::Choose},       // the first usable one
        {{false, true}, 1, 1, true, std::nullopt, SignPage::Choose},  // none usable is left
        {{true}, 0, 0, true, std::nullopt, SignPage::Configure},      // the list is empty
        {{true, true}, std::nullopt, 1, true, std::nullopt, SignPage::Choose},
        {{true}, 0, 1, false, 0, SignPage::Choose},  // out of the list
    };
    for (const Case& c : cases) {
        DigitalIds ids;
        for (std::size_t i = 0; i < c.usable.size(); ++i)
            ids.push_back(file_entry(std::to_string(i) + ".p12", c.usable[i]));
        SignDialogState state;
        state.selection = c.selected;
        state.pending_removal = c.removed;
        EXPECT_EQ(remove_digital_id(ids, &state, c.removed), c.removes);
        EXPECT_EQ(state.selection, c.selected_after);
        EXPECT_EQ(state.page, c.page_after);
        // Only a removal that took place has to clear the pending one; for a refused removal
        // nothing is asserted about it.
        if (c.removes) {
            EXPECT_FALSE(state.pending_removal);
        }
    }
    // An entry from a certificate store is refused and stays in the list. The state may be null,
    // at least on this path.
    DigitalIds store = {file_entry("nss:ab")};
    EXPECT_FALSE(remove_digital_id(store, nullptr, 0));
    EXPECT_EQ(store.size(), 1u);
}

// An empty list opens on the Configure page, while a list with entries opens on Choose even when
// none of them can sign. The selection is the first usable entry: index 1 when "a" is unusable and
// "b" is not. The wish for the Fill & Sign graphic holds only when the last argument is true;
// otherwise the kind falls back to Name.
TEST(SignDialogIds, OpeningState) {
    const GraphicChoice fill_sign{GraphicChoice::Kind::FillSign, {}};
    const SignDialogState empty = open_state({}, 3, {}, std::nullopt, 2, fill_sign, false);
    EXPECT_EQ(empty.page, SignPage::Configure);
    EXPECT_FALSE(empty.selection);
    EXPECT_EQ(empty.graphic.kind, GraphicChoice::Kind::Name);  // nothing saved to draw
    EXPECT_EQ(empty.certify, 2);
    EXPECT_EQ(empty.page_index, 3u);
    EXPECT_FALSE(empty.visible());

    const SignDialogState unusable =
        open_state({file_entry("a", false)}, 0, {}, "Sig1", std::nullopt, fill_sign, true);
    EXPECT_EQ(unusable.page, SignPage::Choose);
    EXPECT_FALSE(unusable.selection);
    EXPECT_EQ(unusable.graphic.kind, GraphicChoice::Kind::FillSign);
    EXPECT_TRUE(unusable.visible());
    EXPECT_EQ(
        open_state({file_entry("a", false), file_entry("b")}, 0, {}, {}, {}, {}, false).selection,
        1u);
}

// Each step leaves one rule broken: a blank name, then seven characters in both fields, then eight
// against the seven still in the confirmation. Length is counted in characters, not bytes, or the
// seven letters would pass with their 14 bytes.
TEST(NewDigitalIdForm, RefusalsInOrder) {
    SignForm form;
    form.name = "  ";
    form.password = "longenough";
    form.confirm_password = "longenough";
    EXPECT_EQ(new_id_refusal(form), "Enter a name.");
    form.name = "Ann Lee";
    form.password = form.confirm_password =
        "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4";  // 14 bytes
    EXPECT_EQ(new_id_refusal(form), "The password must have at least 8 characters.");
    form.password = "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4";
    EXPECT_EQ(new_id_refusal(form), "The passwords do not match.");
    form.confirm_password = form.password;
    EXPECT_EQ(new_id_refusal(form), std::nullopt);
}

// Each row of the key choice names the key it makes; an index past the list is the last row.
TEST(NewDigitalIdForm, KeyChoicesNameTheirKeys) {
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "rsa2048"}, {1, "rsa3072"}, {2, "rsa4096"}, {3, "p256"}, {7, "p256"}};
    for (const auto& [choice, key] : cases)
        EXPECT_EQ(key_name(choice), key) << choice;
    EXPECT_EQ(KEY_ALGORITHMS[0].label, "2048-bit RSA");
}

// The ends are trimmed, and "/", ":", "." and "*" each become "_", while inner spaces, hyphens and
// letters outside ASCII stay. With dots replaced too, the ".p12" added on saving is the file's
// only extension.
TEST(NewDigitalIdForm, FileNameStems) {
    for (const auto& [name, stem] :
         {std::pair{"  Ann Lee ", "Ann Lee"}, std::pair{"A/B:C", "A_B_C"},
          std::pair{"Zo\u00eb \u674e-2", "Zo\u00eb \u674e-2"}, std::pair{"a.b*c", "a_b_c"}}) {
        EXPECT_EQ(file_name_stem(name), stem) << name;
    }
    // The folder is a sibling of the given one, so "Recovery" gives way to "Digital IDs" instead
    // of holding it. Without a given folder there is none.
    EXPECT_EQ(digital_ids_folder(fs::path("/d/Folionix/Recovery")),
              fs::path("/d/Folionix/Digital IDs"));
    EXPECT_EQ(digital_ids_folder(std::nullopt), std::nullopt);
}

// The serial follows from the name and the time, so equal input repeats it, and one second or one
// leading space changes it. The name counts untrimmed here, although the certificate's subject and
// friendly name are trimmed.
TEST(NewDigitalIdForm, SerialAndSubject) {
    EXPECT_EQ(new_id_serial("Ann", 1000), new_id_serial("Ann", 1000));
    EXPECT_NE(new_id_serial("Ann", 1000), new_id_serial("Ann", 1001));
    EXPECT_NE(new_id_serial("Ann", 1000), new_id_serial(" Ann", 1000));
    EXPECT_EQ(new_id_serial("Ann", 1000).size(), 8u);

    SignForm form;
    form.name = " Ann Lee ";
    form.country = "us";
    form.key_algorithm = 7;  // past the list: the last choice, P-256
    // 29 February 2028, 12:00 UTC: five years on there is no 29th.
    const auto id = make_self_signed_id(form, 1835438400);
    ASSERT_TRUE(id) << id.error().to_string();
    EXPECT_EQ(id->key.kind(), sign::PrivateKey::Kind::P256);
    EXPECT_EQ(id->certificate.subject.to_string(), "C=US, CN=Ann Lee");
    EXPECT_EQ(id->friendly_name, "Ann Lee");
    EXPECT_EQ(expiry_text(id->certificate.not_after), "2033.02.28");
    // "usa" is not a two-letter code, so the country is left out of the subject and the ID is
    // still made. The "us" above went in as "US".
    form.country = "usa";
    EXPECT_EQ(make_self_signed_id(form, 0)->certificate.subject.to_string(), "CN=Ann Lee");
}

// The file of a new ID: owner-only folder and file, the next free name, and both outside
// readers of PKCS #12 open it with its password.
TEST(NewDigitalIdForm, SavedFileIsPrivateAndReadable) {
    const Folder root("sign-new-id");
    const fs::path folder = root.path() / "Digital IDs";
    SignForm form;
    form.name = "Ann Lee";
    form.key_algorithm = 0;
    const auto id = make_self_signed_id(form, 1'700'000'000);
    ASSERT_TRUE(id);
    const auto bytes = sign::pkcs12::write_digital_id(*id, "password1");
    ASSERT_TRUE(bytes);
    // Saving twice under one stem must not overwrite the first key file, so the second takes " 2"
    // before the extension.
    const auto first = save_new_digital_id(folder, "Ann Lee", *bytes);
    const auto second = save_new_digital_id(folder, "Ann Lee", *bytes);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "Ann Lee.p12");
    EXPECT_EQ(second->filename(), "Ann Lee 2.p12");
    // The keyword `struct` is needed because `stat` also names the function called below.
    struct stat file {
    }, dir{};
    ASSERT_EQ(::stat(first->c_str(), &file), 0);
    ASSERT_EQ(::stat(folder.c_str(), &dir), 0);
    // The mask drops the file type bits from `st_mode`, leaving only the permissions to compare.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.st_mode & 0777, 0700u);

    // The path goes through a shell and holds spaces ("Digital IDs", "Ann Lee 2.p12"), so it must
    // be quoted. The second file is read, which shows that the renamed copy is whole too.
    const std::string quoted = "'" + second->string() + "'";
    const std::string info = testing::command_output(
        "openssl pkcs12 -info -nokeys -passin pass:password1 -in " + quoted + " 2>&1");
    EXPECT_NE(info.find("subject=CN = Ann Lee"), std::string::npos) << info;
    const std::string listed =
        testing::command_output("pk12util -l " + quoted + " -W password1 2>&1");
    EXPECT_NE(listed.find("Subject: \"CN=Ann Lee\""), std::string::npos) << listed;
}

TEST(SignRequestRules, SignedFileNames) {
    // Repeated endings go as well, so "a.pdf.pdf" gives "a_signed.pdf". The mixed-case "notes.Pdf"
    // is not taken as an ending and stays in the name.
    for (const auto& [name, signed_name] :
         {std::pair{"report.pdf", "report_signed.pdf"}, std::pair{"scan.PDF", "scan_signed.pdf"},
          std::pair{"a.pdf.pdf", "a_signed.pdf"}, std::pair{"notes.Pdf", "notes.Pdf_signed.pdf"},
          std::pair{"", "_signed.pdf"}}) {
        EXPECT_EQ(signed_file_name(name), signed_name);
    }
}

TEST(SignRequestRules, RequestFromTheDialog) {
    SignDialogState state;
    state.reason = "   ";
    state.location = "  Ghent ";
    state.certify = 3;
    state.show_reason = true;
    state.page_index = 4;
    sign::SignatureGraphic::Strokes line;
    line.strokes.push_back({{0, 0}, {1, 1}});
    const sign::SignatureGraphic graphic{line};
    sign::SignRequest invisible = make_sign_request(state, {}, graphic);
    EXPECT_FALSE(invisible.rect);
    EXPECT_FALSE(invisible.reason);  // blank is no reason
    EXPECT_EQ(invisible.location, "Ghent");
    EXPECT_TRUE(invisible.certify);
    EXPECT_EQ(invisible.certify_level, 3);
    EXPECT_EQ(invisible.page, 4u);
    EXPECT_TRUE(invisible.signing_time.empty());
    EXPECT_FALSE(invisible.appearance.graphic);  // an invisible signature draws nothing
    // Sending a text and showing it are separate: the location is in the request although the
    // appearance doesn't show it.
    EXPECT_FALSE(invisible.appearance.show_location);

    // The box alone makes the signature visible, so the same graphic that was dropped above is now
    // kept. Clearing the level turns certifying off.
    state.target.box = engine::Rect{10, 20, 210, 80};
    state.certify.reset();
    const sign::SignRequest boxed = make_sign_request(state, {}, graphic);
    EXPECT_EQ(boxed.rect, (std::array<double, 4>{10, 20, 210, 80}));
    EXPECT_FALSE(boxed.certify);
    EXPECT_TRUE(boxed.appearance.graphic);
    EXPECT_TRUE(boxed.appearance.show_reason);
}

// The y axis of the drawn strokes runs the other way from the signature's, so (2, 5) must come out
// with y = -5 or the drawing would stand on its head. The second point is checked because the
// first, at 0, can't show the flip.
TEST(SignRequestRules, DrawnStrokesTurnUpright) {
    fill_sign::StrokesGraphic drawn;
    drawn.strokes.push_back({{0, 0}, {2, 5}});
    const auto shape = std::get<sign::SignatureGraphic::Strokes>(appearance_graphic(drawn).shape);
    EXPECT_EQ(shape.strokes[0][1].y, -5);
}

std::size_t one_form(std::uint64_t) { return 0; }

// English keeps its labels without a note; another language takes its five translations, or
// falls back to English (and says so) when one is missing or can't be drawn.
TEST(SignRequestRules, LabelsFallBackToEnglish) {
    const sign::AppearanceLabels english;
    // Each line of a table holds an empty field, the English text and its translation, separated
    // by tabs.
    static const i18n::Language german_labels(
        "de", "Deutsch",
        "\tDigitally signed by\tDigital signiert von\n\tDN: \tDN: \n\tReason: \tGrund: \n"
        "\tLocation: \tOrt: \n\tDate: \tDatum: \n",
        one_form, false);
    // Only the Date line is missing, yet the reason label is expected in English too: the labels
    // are taken together or not at all, so a signature doesn't mix two languages.
    static const i18n::Language four_labels(
        "de", "Deutsch", "\tDigitally signed by\tDigital signiert von\n\tDN: \tDN: \n\tReason: \tGrund: \n\tLocation: \tOrt: \n",
        one_form, false);
    // All five lines are present here, so it is the Greek letters of the reason that force the
    // fallback.
    static const i18n::Language greek_labels(
        "el", "Ellinika",
        "\tDigitally signed by\tx\n\tDN: \tDN: \n\tReason: \t\u0391\u03b9\u03c4\u03af\u03b1: \n"
        "\tLocation: \tx\n\tDate: \tx\n",
        one_form, false);
    struct Case {
        const char* name;
        const i18n::Language& language;
        std::string reason;
        bool fell_back;
    };
    for (const Case& c : {Case{"English", i18n::english(), english.reason, false},
                          Case{"all five", german_labels, "Grund: ", false},
                          Case{"one missing", four_labels, english.reason, true},
                          Case{"undrawable", greek_labels, english.reason, true}}) {
        SCOPED_TRACE(c.name);
        const auto [labels, fell_back] = appearance_labels(c.language);
        EXPECT_EQ(labels.reason, c.reason);
        EXPECT_EQ(fell_back, c.fell_back);
    }
    EXPECT_EQ(sign_error_text(sign::Error::password_incorrect()), "The password is incorrect.");
}

}  // namespace
}  // namespace folionix::ui::sign_ui
