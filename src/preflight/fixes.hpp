#pragma once

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "preflight/check.hpp"

// The automatic PDF/A repairs: what the check can fix by itself, done in place on the document
// (encryption, additional and forbidden actions, NeedAppearances, multimedia annotations,
// annotation flags, image interpolation and alternates, an sRGB output intent where no CMYK
// device colour is used, embedded files' relationship for part 3), and then the identification
// packet, but only when the check finds nothing else left: a file never claims what it is not.
namespace folionix::preflight {

// Fails only when the catalog can't be reached or an object that must be a dictionary isn't;
// what was stored before stays, so callers run it on a working copy.
std::expected<void, cos::Error> fix_pdfa(cos::Document& document, PdfaLevel level);

// The two ways the repairs store an object: under its own number and generation (the document's
// next-number hint moves past it), or as a new object under the next free number, generation 0.
// Both keep a stream from pinning a larger buffer than its data.
void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object);
cos::ObjectId add_object(cos::Document& document, cos::Object object);

// Whether an action (a reference is followed) is one PDF/A forbids; a missing one counts.
bool is_forbidden_action(const cos::Document& document, const cos::Object& action);

}  // namespace folionix::preflight
