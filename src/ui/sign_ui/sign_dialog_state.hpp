#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/commands/edit_records.hpp"
#include "settings/signature_forms.hpp"

// The one record of the open Sign dialog, shared by its three pages.
namespace folionix::ui::sign_ui {

enum class SignPage : std::uint8_t { Choose, Configure, Sign };

// Where the signature goes: a box the user drew on a page (PDF units, kept as handed over), or
// no new box (an invisible signature, or an existing field).
struct SignTarget {
    std::optional<engine::Rect> box;
    bool operator==(const SignTarget&) const = default;
};

// The configuration page's values.
struct SignForm {
    std::string name;
    std::string organizational_unit;
    std::string organization;
    std::string email;
    std::string country;
    std::string password;
    std::string confirm_password;
    std::string file;
    std::string file_password;
    std::uint64_t key_algorithm = 0;
    bool create_new = true;
    bool operator==(const SignForm&) const = default;
};

// The picture beside a visible signature's text: the signer's name, the saved Fill & Sign
// signature, or a picture file.
using GraphicChoice = settings::SignGraphic;

struct SignDialogState {
    SignTarget target;
    std::optional<std::size_t> selection;
    std::optional<std::size_t> pending_removal;
    GraphicChoice graphic;
    std::string password;
    std::string reason;
    std::string location;
    SignForm form;
    std::optional<std::string> field_name;
    std::optional<std::string> error;
    // The certificate warning the user was shown; signing again with it shown goes on.
    std::optional<std::string> warned;
    std::uint64_t page_index = 0;
    std::optional<settings::Picture> picture;  // the last chosen picture, to choose it again
    std::optional<std::uint8_t> certify;       // the DocMDP permission level when certifying
    bool show_name = true;
    bool show_date = true;
    bool show_reason = false;
    bool show_location = false;
    bool show_distinguished_name = false;
    bool show_labels = true;
    SignPage page = SignPage::Choose;

    // A new box or an existing field shows an appearance; otherwise the signature is invisible.
    bool visible() const { return target.box.has_value() || field_name.has_value(); }
};

// What an opener asks of the Sign dialog: the page that receives the signature, the box drawn
// on it, the field to sign and the certification level. The dialog builds its record from it
// when it is next drawn.
struct SignOpening {
    std::uint64_t page_index = 0;
    SignTarget target;
    std::optional<std::string> field_name;
    std::optional<std::uint8_t> certify;
};

// The permission levels of a certification, in the order of their choice box (value - 1).
inline constexpr std::string_view kCertifyLevelTexts[] = {
    "No changes allowed",
    "Form fill-in and digital signatures",
    "Annotations, form fill-in, and digital signatures",
};
inline constexpr std::uint8_t kDefaultCertifyLevel = 2;

}  // namespace folionix::ui::sign_ui
