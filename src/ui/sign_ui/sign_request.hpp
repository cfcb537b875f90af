#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "i18n/language.hpp"
#include "sign/appearance_labels.hpp"
#include "sign/pdf/sign_document.hpp"
#include "ui/fill_sign/signature_graphic.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"

// What the Sign page turns into: the signing request, its labels and the suggested file name.
namespace folionix::ui::sign_ui {

// The labels of a visible signature in the interface language. The English ones for English;
// for another language the English ones and true (the labels fell back) when its catalogue
// lacks one of the five or a translation holds a character the signature's font can't draw.
std::pair<sign::AppearanceLabels, bool> appearance_labels(const i18n::Language& language);

// The signature picture made from the saved Fill & Sign mark's graphic.
sign::SignatureGraphic appearance_graphic(const fill_sign::SignatureGraphic& graphic);

// The request of the dialog's choices: the new box or field, the certification level, the
// trimmed reason and location (none when blank), the six flags and the labels. The signing time
// stays empty for the session's clock; the graphic is dropped for an invisible signature.
sign::SignRequest make_sign_request(const SignDialogState& state,
                                    sign::AppearanceLabels labels,
                                    std::optional<sign::SignatureGraphic> graphic);

// "report.pdf" suggests "report_signed.pdf": trailing ".pdf", then ".PDF", removed.
std::string signed_file_name(std::string_view document_name);

// The text of a digital ID that could not be opened: the wrong password in a sentence of its
// own, any other failure in the library's words.
std::string sign_error_text(const sign::Error& error);

}  // namespace folionix::ui::sign_ui
