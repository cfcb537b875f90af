// FOLIONIX_ALONE: the build records this source folder for this file alone.
#include "ocr/models.hpp"

#include <cstdlib>
#include <system_error>

namespace folionix::ocr {
namespace {

// An empty value counts as unset: joined to an empty path, the model's file name would become
// relative and be looked for in the working directory.
std::optional<std::filesystem::path> environment_folder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

// No candidate is tested for existence here, so the list may name folders that aren't there;
// model_files_in sorts them out.
std::vector<std::filesystem::path> model_dir_candidates() {
    std::vector<std::filesystem::path> folders;
    if (auto models = environment_folder("FOLIONIX_MODELS")) folders.push_back(std::move(*models));
    std::error_code error;
    // The link leads to the executable's real place, even when the program was started through a
    // symlink. Where it can't be read, the three folders beside the executable are left out and
    // the search goes on.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path()) {
        const std::filesystem::path dir = exe.parent_path();
        folders.push_back(dir / "models");
        // The ".." stays in the path and is resolved on opening: /opt/app/bin gives
        // /opt/app/bin/../Resources/models.
        folders.push_back(dir / "../Resources/models");
        folders.push_back(dir / "../share/folionix/models");
    }
#ifdef FOLIONIX_OCR_SOURCE_DIR
    folders.push_back(std::filesystem::path(FOLIONIX_OCR_SOURCE_DIR) / "../../assets/models");
#endif
    if (auto prefix = environment_folder("TESSDATA_PREFIX")) folders.push_back(std::move(*prefix));
    for (const char* system : {"/usr/share/tesseract-ocr/5/tessdata",
                               "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        folders.emplace_back(system);
    return folders;
}

std::optional<ModelPaths> model_files_in(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kModelFileName;
    std::error_code error;
    // status() follows links; a path whose metadata can't be read counts as missing.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // A folder that happens to bear the model's name is turned down here; the file's contents are
    // not looked at.
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return std::nullopt;
    return ModelPaths{folder, file};
}

std::optional<ModelPaths> find_models_dir() {
    for (const std::filesystem::path& folder : model_dir_candidates())
        if (auto found = model_files_in(folder)) return found;
    return std::nullopt;
}

}  // namespace folionix::ocr
