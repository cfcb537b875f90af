/*
 * Establishes which bytes a signature covers and what its dictionary said when it was signed.
 * open_signed_version runs the steps in order: the byte range is checked against the file, the
 * file is opened up to the end of that range, and the dictionary found there is compared with the
 * current one. Each later step relies on the range having passed. Failures go into the report as
 * findings, and the caller gets an empty result.
 */
#include "sign/pdf/signed_range.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/signature_field_ops.hpp"
#include "sign/pdf/signature_fields.hpp"

namespace folionix::sign::pdf {
namespace {

// Toward zero, saturating at the largest value; the caller has refused negatives and NaN.
std::uint64_t to_offset(double value) {
    // Converting a double of 2^64 or more to a 64-bit integer is undefined, so it is caught before
    // the cast. Below that the fraction is dropped: 10.9 gives 10.
    if (value >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(std::trunc(value));
}

std::optional<cos::Dictionary> find_dictionary(const cos::Document& document,
                                               const DictionaryPlace& place) {
    if (place.id) {
        // A different generation means that the object number stands for another object in this
        // version, so it is not taken as the signature.
        if (document.generation_of(place.id->number) != place.id->generation) {
            return std::nullopt;
        }
        const auto loaded = document.load_object(place.id->number);
        if (!loaded) {
            return std::nullopt;
        }
        if (const cos::Stream* stream = (*loaded)->as_stream()) {
            return stream->dict;
        }
        const cos::Dictionary* dictionary = (*loaded)->as_dict();
        return dictionary ? std::optional<cos::Dictionary>(*dictionary) : std::nullopt;
    }
    for (const SignatureField& field : signature_fields(document)) {
        // Without an id the dictionary is reached through its field, and the first field with the
        // name decides.
        if (field.full_name == place.field_name) {
            return signature_value_dict(field.dictionary, document);
        }
    }
    return std::nullopt;
}

}  // namespace

// Worked example: /ByteRange [0 100 160 40] in a file of 200 bytes signs bytes 0 to 99 and 160 to
// 199. The gap is 100 to 159, with '<' at 100 and '>' at 159, which leaves 58 hexadecimal digits
// between them.
std::optional<SignedRange> check_signed_range(const cos::Document& document,
                                              const cos::Dictionary& signature, ByteView file,
                                              const RangeFindings& findings,
                                              SignatureReport& report) {
    const auto numbers = dict_numbers(document, signature, "ByteRange");
    // The comparison also refuses NaN, for which >= is false, so to_offset gets only numbers it
    // can convert.
    const bool usable =
        numbers && numbers->size() == 4 &&
        std::all_of(numbers->begin(), numbers->end(), [](double number) { return number >= 0; });
    if (!usable) {
        report.add_message(Message(findings.no_range));
        return std::nullopt;
    }
    const std::uint64_t first_start = to_offset((*numbers)[0]);
    const std::uint64_t first_length = to_offset((*numbers)[1]);
    const std::uint64_t second_start = to_offset((*numbers)[2]);
    const std::uint64_t second_length = to_offset((*numbers)[3]);
    // The order matters for unsigned arithmetic: second_start >= first_length comes before their
    // subtraction, and the overflow test before the sum. The end may lie short of the file's end,
    // since later revisions are appended after the signed bytes. A gap of at least 2 leaves room
    // for both delimiters.
    const bool fits = first_start == 0 && second_start >= first_length &&
                      second_length <= std::numeric_limits<std::uint64_t>::max() - second_start &&
                      second_start + second_length <= file.size() &&
                      second_start - first_length >= 2;
    if (!fits) {
        report.add_message(Message(findings.outside_file));
        return std::nullopt;
    }
    if (file[first_length] != '<' || file[second_start - 1] != '>') {
        report.add_message(Message(findings.not_exact));
        return std::nullopt;
    }
    // Skips '<' and leaves out '>': with 100 and 160 this is 58 bytes from offset 101. An empty
    // gap "<>" gives length 0.
    const ByteView gap = file.subspan(first_length + 1, second_start - first_length - 2);
    auto contents = decode_hex_contents(
        std::string_view(reinterpret_cast<const char*>(gap.data()), gap.size()));
    if (!contents) {
        report.add_message(Message(findings.not_hex));
        return std::nullopt;
    }
    return SignedRange{first_length, second_start, second_start + second_length,
                       std::move(*contents)};
}

std::uint64_t signed_revision_number(const std::optional<cos::Document>& signed_version) {
    if (!signed_version) {
        return 1;
    }
    return std::max<std::uint64_t>(signed_version->revisions->size(), 1);
}

std::optional<cos::Dictionary> signed_dictionary(const cos::Document& signed_version,
                                                 const cos::Dictionary& current,
                                                 const DictionaryPlace& place,
                                                 const SignedRange& range,
                                                 SignatureReport& report) {
    std::optional<cos::Dictionary> original = find_dictionary(signed_version, place);
    // Both comparisons are needed: the first ties the current dictionary to the signed version,
    // the second ties that version's /Contents to the bytes actually found in the gap.
    if (!original || *original != current ||
        signed_version.string_entry(*original, "Contents") != range.contents) {
        report.add_message(Message(kDictionaryChangedFinding));
        return std::nullopt;
    }
    return original;
}

std::optional<SignedVersion> open_signed_version(const cos::Document& document, ByteView file,
                                                 const cos::Dictionary& signature,
                                                 const DictionaryPlace& place,
                                                 const RangeFindings& findings,
                                                 SignatureReport& report, ValidationCache& cache) {
    auto range = check_signed_range(document, signature, file, findings, report);
    if (!range) return std::nullopt;
    report.signed_length = range->end;
    SignedVersion out;
    // range->end has to be used before the range is moved into the result on the next statement.
    out.document = open_cached_document(cache, document, file, range->end);
    out.range = std::move(*range);
    report.revision = signed_revision_number(out.document);
    // If the signed version does not open, the result is still returned, with document and
    // signature empty and the revision at 1. Callers have to test for both before using them.
    if (out.document) {
        out.signature = signed_dictionary(*out.document, signature, place, out.range, report);
        if (!out.signature) return std::nullopt;
        // What the signature claims is read as it was signed.
        report.signing_time_text = dict_text(*out.document, *out.signature, "M");
    }
    return out;
}

}  // namespace folionix::sign::pdf
