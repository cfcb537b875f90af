/*
 * Reads a file's encryption settings and key by asking the qpdf command line tool, so that tests
 * have values from an independent implementation. One helper runs shell commands, another fetches
 * a single object as JSON, and small converters turn JSON values into bytes and names. The main
 * function goes from the trailer to the encryption dictionary it refers to, then parses qpdf's
 * plain text report for the key and the password details. When qpdf can't deliver one of these, a
 * test failure is recorded and no result is returned.
 */
#include "corpus_encryption.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "hex.hpp"

namespace folionix::crypt::test {
namespace {

using Json = nlohmann::ordered_json;  // /CF keeps the file's order

}  // namespace

// Inside single quotes the shell treats every character literally except the quote itself. That
// one is written by closing the string, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Returns what the command wrote to standard output, or nothing if it couldn't be started or
// failed. Arguments must already be quoted, because the shell parses the whole string.
std::optional<std::string> run(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    // qpdf exits with 3 when it only warned.
    if (status != 0 && WEXITSTATUS(status) != 3) {
        return std::nullopt;
    }
    return out;
}

namespace {

// object: "trailer" or "12 0 R".
std::optional<Json> object_json(const std::string& path, const std::string& password,
                                const std::string& object) {
    auto out = run("qpdf --json=2 --json-key=qpdf --json-object=" + quoted(object) +
                   " --password=" + quoted(password) + " " + quoted(path));
    if (!out) {
        return std::nullopt;
    }
    const Json json = Json::parse(*out);
    for (const Json& entry : json["qpdf"]) {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            // The trailer is listed under its plain name, other objects under a prefixed one such
            // as "obj:12 0 R", so both spellings are tried.
            if (it.key() == object || it.key() == "obj:" + object) {
                return it.value()["value"];
            }
        }
    }
    return std::nullopt;
}

// qpdf writes strings as b:hex, or as u:text when they read as text.
Bytes string_bytes(const Json& value) {
    // Absent entries arrive here as JSON null and become empty bytes.
    if (!value.is_string()) {
        return {};
    }
    const std::string text = value.get<std::string>();
    if (text.starts_with("b:")) {
        return from_hex(text.substr(2));
    }
    // Text strings have been converted to UTF-8 by qpdf, so their bytes equal those in the file
    // only for ASCII. Anything else is reported, as the original bytes can't be taken from it.
    for (unsigned char c : text.substr(2)) {
        if (c >= 0x80) {
            ADD_FAILURE() << "non-ASCII text string from qpdf: " << text;
        }
    }
    return Bytes(text.begin() + 2, text.end());
}

// Drops the leading slash, so "/Standard" gives "Standard". A missing name gives an empty string.
std::string name(const Json& value) {
    return value.is_string() ? value.get<std::string>().substr(1) : std::string();
}

}  // namespace

std::optional<CorpusEncryption> read_corpus_encryption(const std::string& path,
                                                       const std::string& password) {
    const auto trailer = object_json(path, password, "trailer");
    if (!trailer) {
        ADD_FAILURE() << "qpdf could not read the trailer of " << path;
        return std::nullopt;
    }
    CorpusEncryption result;
    if (trailer->contains("/ID")) {
        result.id0 = string_bytes((*trailer)["/ID"][0]);
    }
    // The encryption dictionary must be an indirect object: its reference, such as "12 0 R", is
    // the key for the next lookup. A dictionary written directly in the trailer isn't a JSON
    // string, and the conversion would throw.
    const auto encrypt = object_json(path, password, (*trailer)["/Encrypt"].get<std::string>());
    if (!encrypt) {
        ADD_FAILURE() << "qpdf could not read /Encrypt of " << path;
        return std::nullopt;
    }
    const Json& e = *encrypt;
    EncryptionDict& d = result.dict;
    d.filter = name(e.value("/Filter", Json()));
    d.o = string_bytes(e.value("/O", Json()));
    d.u = string_bytes(e.value("/U", Json()));
    d.oe = string_bytes(e.value("/OE", Json()));
    d.ue = string_bytes(e.value("/UE", Json()));
    d.perms = string_bytes(e.value("/Perms", Json()));
    if (e.contains("/CF")) {
        for (auto it = e["/CF"].begin(); it != e["/CF"].end(); ++it) {
            d.crypt_filters.push_back(
                {it.key().substr(1), crypt_method_from_name(name(it.value().value("/CFM", Json())))});
        }
    }
    d.stm_f = name(e.value("/StmF", Json()));
    d.str_f = name(e.value("/StrF", Json()));
    d.eff = name(e.value("/EFF", Json()));
    d.v = e.value("/V", 0);
    d.r = e.value("/R", 0);
    // The key length as the document layer reads it: 256 bits above V 4, the StdCF crypt
    // filter's /Length (bytes when below 33) at V 4, else the dictionary's /Length or 40.
    if (d.v > 4) {
        d.length = 256;
    } else if (d.v == 4) {
        const std::int64_t cf_length =
            e.contains("/CF") ? e["/CF"].value("/StdCF", Json::object()).value("/Length", 0) : 0;
        // A missing length gives 128, 16 is taken as bytes and gives 128, and 128 is taken as bits
        // and stays.
        d.length = cf_length <= 0 ? 128 : cf_length < 33 ? cf_length * 8 : cf_length;
    } else {
        d.length = e.value("/Length", 40);
    }
    // Read as 64 bits and then narrowed, so a file that writes the flags unsigned gives the same
    // value as a signed one: 4294967292 becomes -4.
    d.p = static_cast<std::int32_t>(e.value("/P", std::int64_t{-1}));
    d.encrypt_metadata = e.value("/EncryptMetadata", true);

    const auto shown = run("qpdf --show-encryption --show-encryption-key --password=" +
                           quoted(password) + " " + quoted(path));
    if (!shown) {
        ADD_FAILURE() << "qpdf could not show the key of " << path;
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < shown->size()) {
        std::size_t end = shown->find('\n', at);
        // The last line may lack a newline; it then ends with the text, and the step past it ends
        // the loop.
        if (end == std::string::npos) {
            end = shown->size();
        }
        const std::string line = shown->substr(at, end - at);
        if (line.starts_with("Encryption key = ")) {
            result.file_key = from_hex(line.substr(17));
        } else if (line.starts_with("User password = ")) {
            result.user_password = line.substr(16);
        } else if (line == "Supplied password is owner password") {
            result.owner = true;
        }
        at = end + 1;
    }
    return result;
}

}  // namespace folionix::crypt::test
