#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/file_picker.hpp"

namespace folionix::jobs {

// Shows each dialog through zenity (or a program that takes the same options) run as a child
// process: started with an argument list, never through a shell, so titles and proposed names
// that carry document text cannot become commands. The dialog's thread waits for the child; the
// parent kills it when the dialog is stopped.
class ZenityPicker final : public FilePicker {
public:
    explicit ZenityPicker(std::string program = "zenity") : program_(std::move(program)) {}
    DialogAnswer show(const DialogRequest& request, DialogControl& control) override;

private:
    std::string program_;
};

// The most output a dialog may print (a long multiple selection fits easily).
inline constexpr std::size_t kMaxPickerOutputBytes = 16u << 20;

// The options after the program name. Every value is attached to its option with "=", and
// zenity takes no operands, so no value can be read as an option of its own.
std::vector<std::string> zenity_arguments(const DialogRequest& request);

// The paths a dialog printed: one a line (zenity's separator for several files is set to a line
// feed), the final line feed dropped; a single-path kind keeps only the first line.
std::vector<std::filesystem::path> parse_picker_output(DialogKind kind, std::string_view output);

}  // namespace folionix::jobs
