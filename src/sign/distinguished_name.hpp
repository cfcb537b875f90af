#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/der/element.hpp"

namespace folionix::sign {

// An X.500 name: its decoded attributes for showing, and its exact encoding, by which a
// certificate is matched to its issuer.
struct DistinguishedName {
    struct Attribute {
        std::string oid;    // dotted text of the attribute type
        std::string value;  // decoded text; empty when the value has none
        bool operator==(const Attribute&) const = default;
    };

    std::vector<Attribute> attributes;  // RDNs in order, a multi-valued RDN's members in order
    Bytes der;                          // the whole Name element

    static Result<DistinguishedName> parse(const der::Element& name);

    // The name of a new digital ID: C, O, OU, CN and E, each its own RDN, blank ones left out.
    static DistinguishedName for_new_id(std::string_view common_name,
                                        std::string_view organizational_unit,
                                        std::string_view organization, std::string_view email,
                                        std::string_view country);
    // for_new_id's step for one attribute: its own RDN (a SET of one AttributeTypeAndValue with
    // the value under `value_tag`) and its pair, unless the trimmed value is empty.
    static void push_attribute(std::vector<Bytes>& rdns, std::vector<Attribute>& attributes,
                               std::string_view oid, std::uint8_t value_tag,
                               std::string_view value);

    // "CN=Anna Muster, O=Example, C=DE": labels and values in stored order, nothing escaped.
    std::string to_string() const;
    // The first common name, else the first organisation, else the full text form.
    std::string display_name() const;
    std::optional<std::string_view> common_name() const;
    std::optional<std::string_view> organization() const;

    bool operator==(const DistinguishedName&) const = default;
};

}  // namespace folionix::sign
