/*
 * Words each refusal of an address as a clause without capital or full stop, ready to stand inside
 * a longer message.
 */
#include "engine/links/link_uri_error.hpp"

namespace folionix::engine {

std::string LinkUriError::to_string() const {
    switch (kind_) {
        case Kind::Empty:
            return "the address is empty";
        case Kind::TooLong:
            return fmt::format("the address is {} characters long", length_);
        case Kind::HiddenCharacters:
            return "the address contains hidden or invisible characters";
        case Kind::Incomplete:
            return "the address isn't a complete web or email address";
        case Kind::Scheme:
            // The escapes are curly quotation marks; the colon is added here because
            // check_link_uri passes the scheme's name alone, such as "ftp".
            return fmt::format("it is a \u201C{}:\u201D address", scheme_);
        case Kind::MailtoAttachment:
            return "it asks your email app to attach or insert a file from your computer";
        case Kind::EncodedText:
            return "it contains encoded text that some email apps turn into other instructions";
    }
    return {};
}

}  // namespace folionix::engine
