#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "sign/bytes.hpp"
#include "sign/signature_report.hpp"
#include "sign/pdf/validation_cache.hpp"

namespace folionix::sign::pdf {

// The findings of the byte-range checks, worded for a signature or for a time stamp.
struct RangeFindings {
    std::string_view no_range;
    std::string_view outside_file;
    std::string_view not_exact;
    std::string_view not_hex;
};

inline constexpr RangeFindings kSignatureRangeFindings{
    "The signature has no valid byte range.",
    "The signature's byte range does not match the file.",
    "The signature's byte range does not exclude exactly its contents.",
    "The signature contents are not hexadecimal.",
};
inline constexpr RangeFindings kTimestampRangeFindings{
    "The timestamp has no valid byte range.",
    "The timestamp's byte range does not match the file.",
    "The timestamp's byte range does not exclude exactly its contents.",
    "The timestamp contents are not hexadecimal.",
};

inline constexpr std::string_view kDictionaryChangedFinding =
    "The signature dictionary was changed after signing.";

// The two signed ranges [0, first_length) and [second_start, end) and the bytes between them.
struct SignedRange {
    std::uint64_t first_length = 0;
    std::uint64_t second_start = 0;
    std::uint64_t end = 0;
    Bytes contents;  // the decoded hexadecimal text of the gap
};

// Checks the /ByteRange of a signature dictionary against the file and decodes the gap; a
// failure is added to the report as a finding and gives nothing.
std::optional<SignedRange> check_signed_range(const cos::Document& document,
                                              const cos::Dictionary& signature, ByteView file,
                                              const RangeFindings& findings,
                                              SignatureReport& report);

// The number of cross-reference sections of the signed version, at least 1; 1 when it does not
// open.
std::uint64_t signed_revision_number(const std::optional<cos::Document>& signed_version);

// Where a signature dictionary is found: its object when the field's /V (or the time-stamp
// search) names one, else the /V of the field of that name.
struct DictionaryPlace {
    std::optional<cos::ObjectId> id;
    std::string field_name;
};

// The signature dictionary as the signed version holds it, when that is the dictionary the
// document holds now and its /Contents are the bytes of the signed gap: a dictionary changed or
// added after signing would otherwise decide what the signature claims (its certification, its
// time) while the signed bytes say something else. Adds the finding and gives nothing when not.
std::optional<cos::Dictionary> signed_dictionary(const cos::Document& signed_version,
                                                 const cos::Dictionary& current,
                                                 const DictionaryPlace& place,
                                                 const SignedRange& range, SignatureReport& report);

// What a signature or a time stamp is judged on: its checked range, the signed version (when it
// opens) and the signature dictionary as that version holds it.
struct SignedVersion {
    SignedRange range;
    std::optional<cos::Document> document;
    std::optional<cos::Dictionary> signature;
};

// The opening steps every signature and time stamp take: the byte range checked, the signed
// version opened through the cache, the signed length and revision recorded, the dictionary
// taken as signed and its signing time read from it. Nothing when a finding ends the check.
std::optional<SignedVersion> open_signed_version(const cos::Document& document, ByteView file,
                                                 const cos::Dictionary& signature,
                                                 const DictionaryPlace& place,
                                                 const RangeFindings& findings,
                                                 SignatureReport& report, ValidationCache& cache);

}  // namespace folionix::sign::pdf
