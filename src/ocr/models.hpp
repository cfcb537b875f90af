#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace folionix::ocr {

// The recogniser's language data: Tesseract's English model, one file.
inline constexpr std::string_view kModelFileName = "eng.traineddata";

// Where the language data was found: the folder Tesseract is started with, and the file in it.
struct ModelPaths {
    std::filesystem::path folder;
    std::filesystem::path recognition;

    bool operator==(const ModelPaths&) const = default;
};

// The folders searched, in order: FOLIONIX_MODELS as given; beside the executable "models",
// "../Resources/models" and "../share/folionix/models"; this source tree's assets/models;
// TESSDATA_PREFIX; last Debian's tessdata folders.
std::vector<std::filesystem::path> model_dir_candidates();

// The model file in one folder, when it is a regular file (links followed).
std::optional<ModelPaths> model_files_in(const std::filesystem::path& folder);

// The first candidate folder that holds the model. Looks again on every call, so data
// installed while the program runs is found by the next search.
std::optional<ModelPaths> find_models_dir();

}  // namespace folionix::ocr
