// Where a new self-signed digital ID is written: the folder given in advance for folder pickers,
// else "Digital IDs" beside the recovery folder; a scripted answer that is no path stays for the
// dialog it belongs to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "jobs/scripted_picker.hpp"
#include "settings/recovery_store.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

TEST(NewDigitalIdFolder, AFolderGivenInAdvanceTakesTheNewIdElseTheFolderBesideRecovery) {
    // The process id in the name keeps runs at the same time apart, and the remove clears what an
    // earlier process with the same id may have left behind.
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-new-id-folder-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto beside_recovery =
        sign_ui::digital_ids_folder(settings::recovery::recovery_dir());
    ASSERT_TRUE(beside_recovery);
    // Two of the cases write into the real folder beside recovery, so the file name carries the
    // process id too, to keep it apart from IDs already there.
    const std::string name = "Folder Case " + std::to_string(::getpid());

    struct Case {
        const char* what;
        std::string script;
        fs::path folder;
        // How many script lines the picker must have handed out by the end; 0 shows that the
        // "cancel" line is still waiting.
        std::size_t answers_used;
    };
    for (const Case& c :
         {Case{"a folder given in advance, made with its parents", (dir / "given/ids").string() + "\n",
               dir / "given/ids", 1},
          Case{"no answer given", "", *beside_recovery, 0},
          Case{"a cancel kept for its own dialog", "cancel\n", *beside_recovery, 0}}) {
        SCOPED_TRACE(c.what);
        const fs::path answers = dir / "answers.txt";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the picker is given its path.
        std::ofstream(answers) << c.script;
        const auto picker = std::make_shared<jobs::ScriptedPicker>(answers);
        App app;
        app.dialogs.picker = picker;
        sign_ui::open_invisible_sign_dialog(app, std::nullopt);
        ASSERT_TRUE(app.sign_dialog);
        sign_ui::SignForm& form = app.sign_dialog->form;
        form.create_new = true;
        form.name = name;
        form.password = form.confirm_password = "pass-1234";
        form.key_algorithm = 3;  // P-256: quick to make
        sign_ui::create_digital_id(app);
        EXPECT_EQ(app.sign_dialog->error, std::nullopt);
        const fs::path made = c.folder / (name + ".p12");
        EXPECT_TRUE(fs::exists(made));
        ASSERT_FALSE(app.settings.digital_ids.empty());
        EXPECT_EQ(app.settings.digital_ids.back().path, made.string());
        EXPECT_EQ(picker->used(), c.answers_used);
        // The last two cases share one folder and one name. Were the file left here, the exists
        // check of the third case would pass on the second case's file.
        fs::remove(made);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace folionix::ui
