#pragma once

// Saves under way are noted in a folder of the user's, one note per save naming the temporary
// file it writes beside the document and locked (flock) by the saving process while the save
// runs. A process killed mid-save leaves its note unlocked, and the next start removes the
// temporary file the note names, which could otherwise lie hidden beside the document for good.

#include <cstddef>
#include <filesystem>
#include <memory>

namespace folionix::platform {

// Where saves note themselves from now on; until set, and after an empty path, nothing is noted.
void set_save_journal(std::filesystem::path folder);

// One save's note, kept for as long as the object lives; removed when it goes.
class SaveNote {
public:
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

    // Starts a save's note, empty until `name`; none when no journal is set or the note can't
    // be made (the save goes on: only the clean-up after a kill is lost).
    static std::unique_ptr<SaveNote> begin();

    // Notes that `temporary` is about to be made. Called before the file is made, so no kill
    // leaves a temporary file that no whole note names; false when the note can't be written.
    bool name(const std::filesystem::path& temporary);

private:
    SaveNote(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_;
};

// Removes the temporary files of saves whose process ended without finishing them, and their
// notes; notes another living process holds are left. Returns how many files were removed.
// Only a plain file whose name has the temporary form (".NAME.folionix-HEX.tmp") is ever
// removed; entries of the folder that are not plain files are passed over without waiting.
std::size_t remove_abandoned_saves(const std::filesystem::path& folder);

}  // namespace folionix::platform
