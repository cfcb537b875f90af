#include "sign/distinguished_name.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"

namespace folionix::sign {
namespace {

constexpr std::string_view kCommonName = "2.5.4.3";
constexpr std::string_view kCountry = "2.5.4.6";
constexpr std::string_view kOrganization = "2.5.4.10";
constexpr std::string_view kOrganizationalUnit = "2.5.4.11";
constexpr std::string_view kEmail = "1.2.840.113549.1.9.1";

std::string_view label(std::string_view oid) {
    if (oid == kCommonName) return "CN";
    if (oid == kCountry) return "C";
    if (oid == "2.5.4.7") return "L";
    if (oid == "2.5.4.8") return "ST";
    if (oid == kOrganization) return "O";
    if (oid == kOrganizationalUnit) return "OU";
    if (oid == kEmail) return "E";
    return oid;
}

std::optional<std::string_view> first_value(const DistinguishedName& name, std::string_view oid) {
    for (const auto& attribute : name.attributes) {
        if (attribute.oid == oid) {
            return attribute.value;
        }
    }
    return std::nullopt;
}

}  // namespace

void DistinguishedName::push_attribute(std::vector<Bytes>& rdns,
                                       std::vector<Attribute>& attributes, std::string_view oid,
                                       std::uint8_t value_tag, std::string_view value) {
    const std::string_view trimmed = base::trim_white_space(value);
    if (trimmed.empty()) {
        return;
    }
    const Bytes pair =
        der::encode_sequence({der::encode_oid(oid), der::encode_element(value_tag, as_bytes(trimmed))});
    rdns.push_back(der::encode_set_of({pair}));
    attributes.push_back({std::string(oid), std::string(trimmed)});
}

Result<DistinguishedName> DistinguishedName::parse(const der::Element& name) {
    FOLIONIX_TRY(der::expect_tag(name, 0x30, "Name"));
    DistinguishedName result;
    for (const der::Element& rdn : FOLIONIX_TRY(der::children(name))) {
        for (const der::Element& pair : FOLIONIX_TRY(der::children(rdn))) {
            const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(pair));
            if (parts.size() != 2) {
                continue;
            }
            Attribute attribute;
            attribute.oid = FOLIONIX_TRY(der::oid_to_string(parts[0]));
            attribute.value = der::decode_string(parts[1]).value_or(std::string());
            result.attributes.push_back(std::move(attribute));
        }
    }
    result.der.assign(name.encoding.begin(), name.encoding.end());
    return result;
}

DistinguishedName DistinguishedName::for_new_id(std::string_view common_name,
                                                std::string_view organizational_unit,
                                                std::string_view organization,
                                                std::string_view email, std::string_view country) {
    std::vector<Bytes> rdns;
    DistinguishedName name;
    std::string upper(base::trim_white_space(country));
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (upper.size() == 2) {
        push_attribute(rdns, name.attributes, kCountry, 0x13, upper);
    }
    push_attribute(rdns, name.attributes, kOrganization, 0x0C, organization);
    push_attribute(rdns, name.attributes, kOrganizationalUnit, 0x0C, organizational_unit);
    push_attribute(rdns, name.attributes, kCommonName, 0x0C, common_name);
    push_attribute(rdns, name.attributes, kEmail, 0x16, email);
    name.der = der::encode_element(0x30, der::concat(rdns));
    return name;
}

std::string DistinguishedName::to_string() const {
    std::string out;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += fmt::format("{}={}", label(attributes[i].oid), attributes[i].value);
    }
    return out;
}

std::string DistinguishedName::display_name() const {
    if (const auto cn = common_name()) {
        return std::string(*cn);
    }
    if (const auto o = organization()) {
        return std::string(*o);
    }
    return to_string();
}

std::optional<std::string_view> DistinguishedName::common_name() const {
    return first_value(*this, kCommonName);
}

std::optional<std::string_view> DistinguishedName::organization() const {
    return first_value(*this, kOrganization);
}

}  // namespace folionix::sign
