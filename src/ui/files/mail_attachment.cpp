#include "ui/files/mail_attachment.hpp"

#include <string>

namespace folionix::ui {

namespace {

// Attachment caches of the common mail programs, in the normalised form (lower case, "/").
constexpr std::string_view mail_folders[] = {
    "/inetcache/content.outlook/",
    "/temporary internet files/content.outlook/",
    "/microsoft.outlookforwindows",
    "/library/containers/com.apple.mail/data/library/mail downloads/",
};

}  // namespace

bool mail_attachment_folder(std::string_view path) {
    std::string normal(path);
    for (char& c : normal) {
        if (c == '\\') c = '/';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (std::string_view folder : mail_folders) {
        if (normal.find(folder) != std::string::npos) return true;
    }
    return false;
}

}  // namespace folionix::ui
