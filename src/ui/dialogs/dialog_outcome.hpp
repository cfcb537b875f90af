#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/dialogs/dialog.hpp"

// What the open dialog's buttons asked for in one frame. The prompt pump creates it empty
// before the dialog is drawn and carries its requests out after the pass; nothing of it
// outlives the frame.
namespace folionix::ui::dialogs {

enum class RecoveryChoice : std::uint8_t { None, Recover, Discard };

// How the Split dialog cuts the document.
struct SplitRequest {
    struct EveryN {
        std::uint64_t pages = 1;
        bool operator==(const EveryN&) const = default;
    };
    struct AtPages {
        std::vector<std::uint64_t> pages;  // 0-based; each starts a new file
        bool operator==(const AtPages&) const = default;
    };
    struct MaxBytes {
        std::uint64_t bytes = 0;
        bool operator==(const MaxBytes&) const = default;
    };
    struct TopLevelBookmarks {
        bool operator==(const TopLevelBookmarks&) const = default;
    };
    std::variant<EveryN, AtPages, MaxBytes, TopLevelBookmarks> plan;
    bool operator==(const SplitRequest&) const = default;
};

struct DialogOutcome {
    bool close = false;
    OpenDialog next_dialog;
    std::optional<std::string> command;
    std::optional<std::uint64_t> open_revision;
    std::optional<engine::EditOp> edit;
    std::optional<engine::EditOp> second_edit;
    std::optional<engine::EditOp> final_edit;
    bool apply_final_edit = false;
    std::optional<Dialog> confirmed;
    RecoveryChoice recovery = RecoveryChoice::None;
    std::optional<SplitRequest> split;
    // The Split dialog's plan of this frame, which the standard button row confirms.
    std::optional<SplitRequest> split_plan;

    bool replace_pages = false;
    bool print = false;
    bool revert = false;
    std::optional<std::string> open_address;  // a web address the browser opens
    bool make_certified_change = false;
    bool save_anyway = false;
    bool save_as = false;
    bool summarize_comments = false;
    bool optimize = false;
    bool extract_pages = false;
    bool rotate_pages = false;
    bool import_word_list = false;
    bool apply_field_properties = false;  // OK of the shared properties of selected fields
    bool apply_field_edit = false;        // OK of one field's properties window
    bool apply_comment_properties = false;
    bool export_ = false;
    bool apply_marks = false;
    bool apply_page_boxes = false;
    bool apply_protection = false;
    bool apply_document_properties = false;
    bool apply_alt_text = false;
    bool create_stamp = false;
    bool create_from_images = false;
    bool recognize_text = false;
    bool compare = false;
    bool run_checker = false;
};

}  // namespace folionix::ui::dialogs
