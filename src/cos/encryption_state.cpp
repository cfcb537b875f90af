/*
 * Turns a document's /Encrypt entry into a working security handler and, for saving, turns new
 * settings back into such an entry. read_encryption parses the dictionary with encryption_values,
 * then makes a handler from the password or reuses one handed in, and installs it as read_handler.
 * set_encryption and remove_encryption leave read_handler alone, because the loaded bytes still
 * need the old keys; they change save_handler and the trailer and raise encryption_changed, which
 * sends Document::save to a full rewrite. The first /ID string feeds the handler, so it must be
 * settled before one is made.
 */
#include <array>

#include "base/numeric.hpp"
#include "base/siphash.hpp"
#include "cos/document.hpp"

namespace folionix::cos {

namespace {

// The pointer lies inside the object passed in, so callers keep the owning SharedObject in a local
// for as long as they use it. A stream counts as its dictionary; anything else gives null.
const Dictionary* dict_of(const Object& object) {
    if (const Dictionary* d = object.as_dict()) {
        return d;
    }
    if (const Stream* s = object.as_stream()) {
        return &s->dict;
    }
    return nullptr;
}

Bytes first_id(const Dictionary& trailer) {
    const Object* id = trailer.get("ID");
    const Array* array = id ? id->as_array() : nullptr;
    if (!array || array->empty()) {
        return {};
    }
    const String* first = (*array)[0].as_string();
    return first ? Bytes(first->bytes.begin(), first->bytes.end()) : Bytes{};
}

// A wrong password is reported as wrong only if the caller supplied one; without one the same
// failure becomes password_required, so that the user can be asked.
Error from_crypt_error(const crypt::Error& error, bool password_given) {
    switch (error.kind()) {
        case crypt::Error::Kind::WrongPassword:
            return password_given ? Error::wrong_password() : Error::password_required();
        case crypt::Error::Kind::Unsupported:
            return Error::unsupported_security(
                fmt::format("unsupported security handler: {}", error.text()));
        case crypt::Error::Kind::Malformed:
            return Error::unsupported_security(
                fmt::format("malformed encryption dictionary: {}", error.text()));
    }
    return Error::unsupported_security(error.to_string());
}

// Two keyed hashes of the seed: a file identifier that follows from the seed alone.
Bytes identifier_from_seed(const crypt::Seed& seed) {
    Bytes out;
    // Each round hashes the seed with a different byte after it and adds 8 bytes, 16 in all. The
    // lengths put before seed and label keep their boundaries unambiguous; a seed of n bytes makes
    // a message of n + 28.
    for (std::uint8_t which = 0; which < 2; ++which) {
        Bytes message;
        auto put_u64 = [&](std::uint64_t v) {
            for (int b = 0; b < 8; ++b) {
                message.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
            }
        };
        put_u64(seed.size());
        message.insert(message.end(), seed.begin(), seed.end());
        message.push_back(which);
        static constexpr std::string_view label = "folionix id";
        put_u64(label.size());
        message.insert(message.end(), label.begin(), label.end());
        const std::uint64_t h = base::siphash13(0, 0, message);
        for (int b = 7; b >= 0; --b) {
            out.push_back(static_cast<std::uint8_t>(h >> (8 * b)));
        }
    }
    return out;
}

Object hex_string(const Bytes& bytes) {
    return String{std::string(bytes.begin(), bytes.end()), true};
}

Dictionary encryption_dictionary(const crypt::EncryptionDict& d) {
    Dictionary dict{{"Filter", Object::name("Standard")},
                    {"V", d.v},
                    {"R", d.r},
                    {"Length", d.length},
                    {"O", hex_string(d.o)},
                    {"U", hex_string(d.u)},
                    {"P", static_cast<std::int64_t>(d.p)}};
    if (d.v < 4) {
        return dict;
    }
    const bool aes128 = d.v == 4;
    // Length here is in bytes, 16 or 32, while the top-level Length is in bits; encryption_values
    // turns 16 back into 128.
    dict.set("CF", Dictionary{{"StdCF", Dictionary{{"Type", Object::name("CryptFilter")},
                                                   {"CFM", Object::name(aes128 ? "AESV2" : "AESV3")},
                                                   {"Length", aes128 ? 16 : 32},
                                                   {"AuthEvent", Object::name("DocOpen")}}}});
    dict.set("StmF", Object::name("StdCF"));
    dict.set("StrF", Object::name("StdCF"));
    // Written only when false, since encryption_values reads an absent entry as true.
    if (!d.encrypt_metadata) {
        dict.set("EncryptMetadata", false);
    }
    if (!aes128) {
        dict.set("OE", hex_string(d.oe));
        dict.set("UE", hex_string(d.ue));
        dict.set("Perms", hex_string(d.perms));
    }
    return dict;
}

// Compares each field encryption_values fills; a field added there belongs here too, or keys could
// be reused for a dictionary that differs in it.
bool same_values(const crypt::EncryptionDict& a, const crypt::EncryptionDict& b) {
    return a.v == b.v && a.r == b.r && a.length == b.length && a.p == b.p &&
           a.encrypt_metadata == b.encrypt_metadata && a.filter == b.filter && a.o == b.o &&
           a.u == b.u && a.oe == b.oe && a.ue == b.ue && a.perms == b.perms &&
           a.crypt_filters == b.crypt_filters && a.stm_f == b.stm_f && a.str_f == b.str_f &&
           a.eff == b.eff;
}

}  // namespace

Bytes Document::string_entry(const Dictionary& dict, std::string_view key) const {
    const Object* value = dict.get(key);
    if (!value) {
        return {};
    }
    const SharedObject resolved = resolve(*value);
    const String* s = resolved->as_string();
    return s ? Bytes(s->bytes.begin(), s->bytes.end()) : Bytes{};
}

// Reports no errors itself: a missing or mistyped entry gets a default, and judging the result is
// left to the security handler.
crypt::EncryptionDict encryption_values(const Document& doc, const Dictionary& enc) {
    crypt::EncryptionDict d;
    auto resolved = [&](std::string_view key) -> SharedObject {
        const Object* v = enc.get(key);
        return v ? doc.resolve(*v) : share(Object());
    };
    d.filter = std::string(enc.get_name("Filter").value_or(""));
    d.v = resolved("V")->as_whole_number().value_or(0);
    d.r = resolved("R")->as_whole_number().value_or(0);
    d.o = doc.string_entry(enc, "O");
    d.u = doc.string_entry(enc, "U");
    d.oe = doc.string_entry(enc, "OE");
    d.ue = doc.string_entry(enc, "UE");
    d.perms = doc.string_entry(enc, "Perms");
    const auto p = resolved("P")->as_whole_number();
    // Files may hold these 32 flag bits as a signed or an unsigned number; the casts bring both to
    // one value, so 4294967292 and -4 both become -4. Without the entry, -1 leaves every bit set.
    d.p = p ? static_cast<std::int32_t>(static_cast<std::uint32_t>(*p)) : -1;
    const Object* meta = enc.get("EncryptMetadata");
    d.encrypt_metadata = meta && meta->as_bool() ? *meta->as_bool() : true;
    auto name_or = [&](std::string_view key, std::string_view fallback) {
        auto n = enc.get_name(key);
        return std::string(n ? *n : fallback);
    };
    d.stm_f = name_or("StmF", "Identity");
    d.str_f = name_or("StrF", "Identity");
    d.eff = name_or("EFF", "");

    const SharedObject cf_object = resolved("CF");
    const Dictionary* cf = dict_of(*cf_object);
    if (cf) {
        for (const auto& entry : *cf) {
            const SharedObject filter = doc.resolve(entry.value);
            if (const Dictionary* fd = dict_of(*filter)) {
                d.crypt_filters.push_back(crypt::CryptFilter{
                    entry.key, crypt::crypt_method_from_name(fd->get_name("CFM").value_or(""))});
            }
        }
    }
    // Above V 4 the key length is fixed; a V 4 file may state its own in StdCF, in bytes or in
    // bits. So 1 to 32 is read as bytes (16 becomes 128), 33 or more as bits (128 stays 128), and
    // zero or less keeps 128. Below V 4 the top-level Length counts, with 40 as default.
    if (d.v > 4) {
        d.length = 256;
    } else if (d.v == 4) {
        d.length = 128;
        const Object* stdcf_value = cf ? cf->get("StdCF") : nullptr;
        const SharedObject stdcf = stdcf_value ? doc.resolve(*stdcf_value) : share(Object());
        const Dictionary* std_dict = dict_of(*stdcf);
        const Object* length = std_dict ? std_dict->get("Length") : nullptr;
        if (auto bytes_or_bits = length ? length->as_whole_number() : std::nullopt; bytes_or_bits) {
            if (*bytes_or_bits > 0 && *bytes_or_bits < 33) {
                d.length = *bytes_or_bits * 8;
            } else if (*bytes_or_bits >= 33) {
                d.length = *bytes_or_bits;
            }
        }
    } else {
        d.length = resolved("Length")->as_whole_number().value_or(40);
    }
    return d;
}

Result<void> Document::read_encryption(const Object& encrypt, Credentials credentials) {
    identity = new_identity();
    std::optional<Dictionary> enc;
    std::optional<std::uint32_t> number;
    if (const Dictionary* d = encrypt.as_dict()) {
        enc = *d;
    } else if (auto id = encrypt.as_reference()) {
        const SharedObject loaded = get_object(id->number);
        if (const Dictionary* d = dict_of(*loaded)) {
            enc = *d;
            // Set only when the dictionary is an object of its own; a direct one in the trailer
            // has no number.
            number = id->number;
        }
    }
    if (!enc) {
        add_warning(
            "the trailer names an /Encrypt dictionary that does not exist; reading the file as "
            "unencrypted");
        trailer.remove("Encrypt");
        return {};
    }
    crypt::EncryptionDict values = encryption_values(*this, *enc);
    const Bytes id0 = first_id(trailer);

    SharedHandler handler;
    if (auto* with_password = std::get_if<PasswordCredentials>(&credentials)) {
        std::optional<std::string_view> password;
        if (with_password->password) {
            password = *with_password->password;
        }
        auto made = crypt::SecurityHandler::make(std::move(values), id0, password);
        if (!made) {
            return std::unexpected(from_crypt_error(made.error(), password.has_value()));
        }
        handler = std::make_shared<const crypt::SecurityHandler>(std::move(*made));
    } else {
        auto& same = std::get<SameKeysCredentials>(credentials);
        // Reuse asks for no password, so the dictionary and the first ID must match those that
        // came with the handler; otherwise its keys could belong to another file.
        if (!same.handler || !same_values(values, same.handler->dict) || id0 != same.id0) {
            return std::unexpected(Error::password_required());
        }
        handler = same.handler;
    }
    read_handler = std::move(handler);
    read_encrypt_number = number;
    // Objects loaded before this point, the encryption dictionary among them, were read without
    // the new handler, so both caches start afresh.
    object_cache = std::make_shared<ObjectCache>();
    stream_cache = std::make_shared<ObjectStreamCache>();
    return {};
}

Result<void> Document::unlock_owner(std::optional<std::string_view> password) {
    // Nothing to do for an unencrypted document or a handler that is not user_only; both count as
    // success.
    if (!read_handler || !read_handler->user_only) {
        return {};
    }
    auto upgraded = read_handler->authenticate_owner(first_id(trailer), password);
    if (!upgraded) {
        if (upgraded.error().kind() == crypt::Error::Kind::WrongPassword) {
            return std::unexpected(Error::wrong_password());
        }
        return std::unexpected(from_crypt_error(upgraded.error(), true));
    }
    // The handler is replaced, not changed, so others sharing the old one keep it as it was.
    read_handler = std::make_shared<const crypt::SecurityHandler>(std::move(*upgraded));
    return {};
}

void Document::set_encryption(const crypt::EncryptionSettings& settings) {
    Bytes id0;
    const Object* id = trailer.get("ID");
    const Array* id_array = id ? id->as_array() : nullptr;
    // A two-element ID is kept and its first string used; otherwise the ID is replaced by one
    // drawn from the seed, with both halves equal. This comes before the handler is made because
    // id0 goes into it.
    if (id_array && id_array->size() == 2) {
        if (const String* first = (*id_array)[0].as_string(); first && !first->bytes.empty()) {
            id0.assign(first->bytes.begin(), first->bytes.end());
        }
    } else {
        id0 = identifier_from_seed(settings.seed);
        trailer.set("ID", Array{hex_string(id0), hex_string(id0)});
    }
    auto handler = std::make_shared<const crypt::SecurityHandler>(
        crypt::SecurityHandler::for_new_encryption(settings, id0));
    if (auto old = trailer.get_reference("Encrypt")) {
        free_object(*old);
    }
    const ObjectId added = add_object(encryption_dictionary(handler->dict));
    trailer.set("Encrypt", added);
    save_handler = std::move(handler);
    save_encrypt_number = added.number;
    encryption_changed = true;
}

void Document::remove_encryption() {
    // The object is freed before the key is removed, since the key supplies the id to free.
    if (auto old = trailer.get_reference("Encrypt")) {
        free_object(*old);
    }
    trailer.remove("Encrypt");
    save_handler.reset();
    save_encrypt_number.reset();
    encryption_changed = true;
}

}  // namespace folionix::cos
