/*
 * Takes real and made-up input files through the combine workspace: their security is checked,
 * they are added to a CombineState, unlocked with passwords, turned into a plan and combined, and
 * the result is held against what qpdf makes of the same pages. The steps build on one another:
 * files are added before they are unlocked, and the plan is drawn up after locks and page ranges
 * are settled. A fresh state hands out ids from 0 in the order of adding, which the unlocking
 * calls rely on. Tests that read the corpus start with FOLIONIX_REQUIRE_CORPUS; the others make
 * their bytes or folders themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codec/encode.hpp"
#include "engine/output/combine.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"
#include "ui/combine/adding.hpp"
#include "ui/combine/input_check.hpp"
#include "ui/combine/unlocking.hpp"

namespace folionix::ui::combine {
namespace {

namespace fs = std::filesystem;
using testing::kCorpus;

cos::SharedBuffer corpus_bytes(const std::string& name) {
    return cos::make_buffer(testing::read_file_bytes(kCorpus / name));
}

AddInput input_of(std::string name, cos::SharedBuffer bytes) {
    AddInput input;
    input.name = std::move(name);
    input.bytes = std::move(bytes);
    return input;
}

// Adds all the named files in one call, so they make one undo step together. Entries go by the
// bare file name, without the corpus subfolder.
std::optional<std::string> add_corpus(CombineState& state, std::vector<std::string> names) {
    std::vector<AddInput> inputs;
    for (const std::string& name : names)
        inputs.push_back(input_of(fs::path(name).filename().string(), corpus_bytes(name)));
    return add_files(state, std::move(inputs), engine::Clock{});
}

void write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The window tries the password on a worker and applies the result on its own thread; here the
// two steps run back to back.
UnlockOutcome unlock_all(CombineState& state, const std::vector<std::uint64_t>& ids,
                         const std::string& password) {
    // The targets are taken from the state first, so the password check itself works without it;
    // their number goes along so that the outcome can say "3 of 4" when some stay locked.
    const std::vector<UnlockTarget> targets = unlock_targets(state, ids);
    return apply_unlock(state, check_unlock_targets(targets, password), password, targets.size());
}

// Each page's text stands in its own brackets, so text that slips over a page break shows up: "ab"
// and "c" give "[ab][c]", while "a" and "bc" give "[a][bc]".
std::string text_of_pages(const fs::path& pdf, std::uint64_t pages) {
    std::string all;
    for (std::uint64_t p = 1; p <= pages; ++p) {
        all += "[" +
               testing::command_output(
                   fmt::format("pdftotext -q -f {0} -l {0} '{1}' -", p, pdf.string())) +
               "]";
    }
    return all;
}

TEST(CombineFiles, ChecksReadTheSecurityOfRealFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        std::optional<std::string> password;
        LockState status;
        std::string problem;  // empty: none
        std::string first_warning;
    };
    // An empty user password lets a file open unasked, so such a file asks at most for the
    // permissions password. The file with the user password "view" goes through two stages: locked
    // without a password, then opened by "view" but still barred from combining.
    const Case cases[] = {
        {"encrypted/R3-owner-master-empty-user.pdf", std::nullopt, LockState::NeedsPermissionsPassword,
         "Its security settings don't allow copying pages", ""},
        {"encrypted/R3-owner-master-empty-user.pdf", "master", LockState::Open, "",
         "Unlocked: the combined file won't be password-protected"},
        // Revision 2 has no assemble bit: its modify bit alone decides.
        {"encrypted/R2-owner-master-empty-user.pdf", std::nullopt, LockState::NeedsPermissionsPassword,
         "Its security settings don't allow copying pages", ""},
        {"encrypted/R3-user-view-owner-master.pdf", std::nullopt, LockState::NeedsOpenPassword,
         "Password-protected", ""},
        {"encrypted/R3-user-view-owner-master.pdf", "view", LockState::NeedsPermissionsPassword,
         "Opened, but its security settings don't allow combining. Enter the permissions "
         "password.",
         ""},
        {"encrypted/R6-owner-master-empty-user.pdf", std::nullopt, LockState::Open, "",
         "Protected: the combined file won't keep its security settings"},
    };
    for (const Case& c : cases) {
        const CheckOutcome outcome = check_input(corpus_bytes(c.file), c.password);
        // A locked file is still an InputCheck, with the lock in its status and the reason in its
        // problem. The other two alternatives of the outcome are tried after the loop.
        const auto* check = std::get_if<InputCheck>(&outcome);
        ASSERT_TRUE(check) << c.file;
        EXPECT_EQ(check->status, c.status) << c.file;
        EXPECT_EQ(check->problem.value_or(""), c.problem) << c.file;
        EXPECT_EQ(check->warnings.empty() ? "" : check->warnings.front(), c.first_warning)
            << c.file;
    }
    // A wrong password and bytes that are no PDF are told apart, and neither gives an InputCheck
    // that could be mistaken for a merely locked file.
    EXPECT_TRUE(std::holds_alternative<WrongPassword>(
        check_input(corpus_bytes("encrypted/R3-user-view-owner-master.pdf"), std::string("nope"))));
    EXPECT_TRUE(std::holds_alternative<CheckFailed>(
        check_input(corpus_bytes("damaged/bad1-not-a-pdf.pdf"), std::nullopt)));
}

TEST(CombineFiles, AddingConvertsPicturesAndKeepsUnreadableFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    // Sixteen pixels of four bytes each, 64 bytes in all.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    const auto png = codec::write_png(4, 4, pixels);
    ASSERT_TRUE(png);
    CombineState state;
    // Names in descending order run scan.png, notes.PDF, data.csv, bad1-not-a-pdf.pdf, so the one
    // readable file comes first and the loop below can take entries 1 to 3 as the unreadable ones.
    state.sort_column = 0;
    state.sort_order = 0;  // sorted by name, descending
    const auto message =
        add_files(state,
                   {input_of("scan.png", cos::make_buffer(*png)),
                    input_of("notes.PDF", cos::make_buffer(cos::Bytes{'h', 'i'})),
                    input_of("data.csv", cos::make_buffer(cos::Bytes{'a', ',', 'b'})),
                    input_of("bad1-not-a-pdf.pdf", corpus_bytes("damaged/bad1-not-a-pdf.pdf"))},
                   engine::Clock{});
    EXPECT_EQ(message, std::nullopt);
    EXPECT_TRUE(state.open && state.active);
    ASSERT_EQ(state.files.size(), 4u);
    // Four files added at once are one step, which is why the single undo further down empties the
    // list.
    EXPECT_EQ(state.undo.size(), 1u);
    EXPECT_EQ(state.files[0].name, "scan.png");  // in its sorted place
    const CombineEntry& scan = state.files[0];
    EXPECT_EQ(scan.page_count, 1u);
    EXPECT_FALSE(scan.problem);
    // A converted picture has two buffers: input_bytes keeps the file as it was given, while bytes
    // holds the PDF made from it.
    EXPECT_EQ(scan.input_bytes->size(), png->size());
    EXPECT_TRUE(testing::qpdf_accepts_bytes(scan.bytes->bytes()));
    for (std::size_t i = 1; i < 4; ++i) {
        const CombineEntry& entry = state.files[i];
        ASSERT_TRUE(entry.problem) << entry.name;
        EXPECT_TRUE(entry.problem->starts_with("Can't be read: ")) << *entry.problem;
        // The entry already carries its name, so the problem text must not repeat it.
        EXPECT_EQ(entry.problem->find(entry.name), std::string::npos) << *entry.problem;
        EXPECT_TRUE(entry.unreadable());
    }
    EXPECT_TRUE(state.undo_redo(true));
    EXPECT_TRUE(state.files.empty());

    // Nothing given: the workspace shows, no step is recorded.
    CombineState empty;
    add_files(empty, {}, engine::Clock{});
    EXPECT_TRUE(empty.open);
    EXPECT_TRUE(empty.undo.empty());
}

// A name ending in ".pdf" speaks only for bytes of no known kind: a picture that cannot be
// decoded is refused with the picture's reason, not opened as a PDF it never was.
TEST(CombineFiles, APdfNameVouchesOnlyForBytesOfNoKnownKind) {
    // The bytes open with the PNG signature, so their kind is known, but no valid image follows.
    // The two bytes of "hi" below match no known kind, so there the name decides.
    const cos::SharedBuffer broken_png = cos::make_buffer(
        cos::Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 1, 'j', 'u', 'n', 'k'});
    const cos::SharedBuffer plain = cos::make_buffer(cos::Bytes{'h', 'i'});
    const auto as_pdf = engine::combine_input_pdf("photo.pdf", broken_png, engine::Clock{});
    const auto as_png = engine::combine_input_pdf("photo.png", broken_png, engine::Clock{});
    ASSERT_FALSE(as_pdf);
    ASSERT_FALSE(as_png);
    EXPECT_EQ(as_pdf.error().to_string().find("photo.png"), std::string::npos);
    // Passing here does not mean that the bytes can be read: "hi" is taken at its name's word, and
    // an entry like it gets its "Can't be read" problem once it is added and checked.
    const auto claimed = engine::combine_input_pdf("notes.PDF", plain, engine::Clock{});
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->get(), plain.get());  // the same shared bytes, not a copy
    EXPECT_FALSE(engine::combine_input_pdf("data.csv", plain, engine::Clock{}));

    CombineState state;
    add_files(state, {input_of("photo.pdf", broken_png)}, engine::Clock{});
    ASSERT_EQ(state.files.size(), 1u);
    ASSERT_TRUE(state.files[0].problem);
    // The entry's problem has a prefix of its own, so the part of the reason after its first ": "
    // is what gets looked for. Without a ": " find returns npos, npos + 2 wraps round to 1, and
    // all but the first character is compared.
    const std::string reason = as_png.error().kind() == engine::Error::Kind::Message
                                   ? as_png.error().text()
                                   : as_png.error().to_string();
    EXPECT_NE(state.files[0].problem->find(reason.substr(reason.find(": ") + 2)), std::string::npos)
        << *state.files[0].problem << " / " << reason;
}

TEST(CombineFiles, OnePasswordUnlocksSeveralFilesAndAStepAtATime) {
    FOLIONIX_REQUIRE_CORPUS();
    CombineState state;
    add_corpus(state,
               {"encrypted/R2-user-asdfzxcv.pdf", "encrypted/R4-RC4-user-asdfzxcv.pdf",
                "encrypted/R4-AES-user-asdfzxcv.pdf", "encrypted/R3-user-view-owner-master.pdf"});
    ASSERT_EQ(state.files.size(), 4u);
    for (const CombineEntry& entry : state.files)
        EXPECT_EQ(entry.lock, LockState::NeedsOpenPassword);
    const std::vector<std::uint64_t> all = {0, 1, 2, 3};

    // A password that fits no file leaves the list alone and records no step; the one step there
    // is comes from adding.
    EXPECT_FALSE(unlock_all(state, all, "wrong").opened);
    EXPECT_EQ(state.undo.size(), 1u);

    // The password fits three of the four files. Those three open and remember it, the fourth
    // keeps its lock, and the outcome still counts as opened.
    const UnlockOutcome first = unlock_all(state, all, "asdfzxcv");
    EXPECT_TRUE(first.opened);
    EXPECT_EQ(first.message, "Unlocked 3 of 4 files");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state.files[i].lock, LockState::Open);
        EXPECT_EQ(state.files[i].password, "asdfzxcv");
    }
    EXPECT_EQ(state.files[3].lock, LockState::NeedsOpenPassword);

    // "view" opens the last file but its permissions still forbid combining.
    EXPECT_TRUE(unlock_all(state, {3}, "view").opened);
    EXPECT_EQ(state.files[3].lock, LockState::NeedsPermissionsPassword);
    EXPECT_TRUE(unlock_all(state, {3}, "master").opened);
    EXPECT_EQ(state.files[3].lock, LockState::Open);
    // One step for adding and one for each of the three unlocks that opened something, however
    // many files each covered.
    EXPECT_EQ(state.undo.size(), 4u);
    // Undo takes back the last unlock alone: the lock returns to the permissions stage and the
    // stored password to "view", so passwords belong to what a step restores.
    EXPECT_TRUE(state.undo_redo(true));
    EXPECT_EQ(state.files[3].lock, LockState::NeedsPermissionsPassword);
    EXPECT_EQ(state.files[3].password, "view");
}

TEST(CombineFiles, CombiningMatchesQpdfOverTheSameRanges) {
    FOLIONIX_REQUIRE_CORPUS();
    CombineState state;
    add_corpus(state, {"encrypted/R4-AES-user-asdfzxcv.pdf", "damaged/bad1-not-a-pdf.pdf",
                       "encrypted/R3-owner-master-empty-user.pdf"});
    ASSERT_EQ(state.files.size(), 3u);
    EXPECT_TRUE(unlock_all(state, {0}, "asdfzxcv").opened);
    EXPECT_TRUE(unlock_all(state, {2}, "master").opened);
    // A blank range stands for the whole file and reaches the plan as no range at all. The other
    // range keeps the order it is typed in, so page 2 comes before page 1.
    state.files[0].pages = "   ";
    state.files[2].pages = "2, 1";

    const auto plan = combine_plan(state);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->inputs.size(), 2u);  // the unreadable file is left out
    EXPECT_EQ(plan->file_count, 2u);
    EXPECT_EQ(plan->inputs[0].name, "R4-AES-user-asdfzxcv");
    EXPECT_EQ(plan->inputs[0].pages, std::nullopt);
    engine::Engine engine;
    const auto combined =
        engine::combine_files(engine, plan->inputs, plan->source_ids, plan->passwords);
    ASSERT_TRUE(combined) << combined.error().to_string();
    EXPECT_TRUE(testing::qpdf_accepts_bytes((*combined)->bytes()));

    const fs::path ours = testing::unique_temp_path("combined-ours.pdf");
    const fs::path theirs = testing::unique_temp_path("combined-qpdf.pdf");
    write(ours, (*combined)->bytes());
    // qpdf is given the same job in its own terms: "1-z" runs from the first page to the last,
    // like the blank range, and each file gets its own password.
    const std::string a = (kCorpus / "encrypted/R4-AES-user-asdfzxcv.pdf").string();
    const std::string b = (kCorpus / "encrypted/R3-owner-master-empty-user.pdf").string();
    ASSERT_EQ(std::system(fmt::format("qpdf --empty --pages '{}' --password=asdfzxcv 1-z "
                                      "'{}' --password=master 2,1 -- '{}' 2>/dev/null",
                                      a, b, theirs.string())
                              .c_str()) %
                  256,
              0);
    const auto page_count = [](const fs::path& path) {
        return std::stoull(testing::command_output("qpdf --show-npages '" + path.string() + "'"));
    };
    // The count from qpdf's file bounds both text runs, so extra pages in ours would show in the
    // count comparison, not in the text.
    const std::uint64_t pages = page_count(theirs);
    EXPECT_EQ(page_count(ours), pages);
    EXPECT_EQ(text_of_pages(ours, pages), text_of_pages(theirs, pages));
    fs::remove(ours);
    fs::remove(theirs);

    // With no usable file left there is nothing to plan, so the result is empty rather than a plan
    // without inputs.
    CombineState unreadable_only;
    add_corpus(unreadable_only, {"damaged/bad1-not-a-pdf.pdf"});
    EXPECT_FALSE(combine_plan(unreadable_only));
}

TEST(CombineFiles, FolderScanTakesSupportedFilesInNaturalOrder) {
    const fs::path root = testing::unique_temp_path("combine-folder");
    // Leftovers of an earlier run would upset the exact counts below.
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / ".git");
    // Each file holds just "x", so the scan must choose by name without looking at the contents.
    for (int i = 1; i <= 20; ++i)
        std::ofstream(root / fmt::format("a{}.pdf", i)) << "x";
    for (const char* name :
         {"b.PNG", "notes.txt", "data.csv", ".pdf", "sub/c.pdf", "sub/deeper/d.jpg", ".git/e.pdf"})
        std::ofstream(root / name) << "x";
    // Following this link would find c.pdf and d.jpg a second time and make the deep scan 26 files
    // instead of 24.
    fs::create_symlink(root / "sub", root / "linked");

    const FolderFiles flat = scan_combine_folder(root, false);
    // Twenty numbered PDFs, b.PNG and notes.txt. The csv is not a supported kind, and ".pdf" is a
    // bare dot name without an extension. Natural order puts a2 before a10, where plain string
    // order would put a10 right after a1.
    ASSERT_EQ(flat.paths.size(), 22u);
    EXPECT_EQ(flat.paths[1].filename(), "a2.pdf");
    EXPECT_EQ(flat.paths[9].filename(), "a10.pdf");
    EXPECT_EQ(flat.paths[20].filename(), "b.PNG");
    EXPECT_EQ(flat.paths[21].filename(), "notes.txt");
    EXPECT_FALSE(flat.cut_short);

    const FolderFiles deep = scan_combine_folder(root, true);
    EXPECT_EQ(deep.paths.size(), 24u);  // sub/c.pdf and sub/deeper/d.jpg; not .git, not the link
    const FolderFiles capped = scan_combine_folder(root, true, 21);
    EXPECT_EQ(capped.paths.size(), 21u);
    EXPECT_TRUE(capped.cut_short);
    // A limit equal to the number of files is not a cut: the flag tells that something was left
    // out, not that the limit was reached.
    const FolderFiles exact = scan_combine_folder(root, true, 24);
    EXPECT_FALSE(exact.cut_short);

    EXPECT_EQ(folder_display_name(root / "sub"), "sub");
    // The root has no last path component to show, so its whole path stands in.
    EXPECT_EQ(folder_display_name("/"), "/");
    fs::remove_all(root);
}

}  // namespace
}  // namespace folionix::ui::combine
