/*
 * Writes small PDF files encrypted with this library and has the qpdf command read them back.
 * encrypted_pdf() seals one string and one stream, lays out the objects and the cross-reference
 * table by hand, and embeds the text from encrypt_dictionary(). The test then asks qpdf for the
 * title, the stream, the file key and the permissions, once for each algorithm.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corpus_encryption.hpp"
#include "crypt/object_crypt.hpp"
#include "crypt/security_handler.hpp"
#include "hex.hpp"

namespace folionix::crypt {
namespace {

std::string hex_string(ByteView bytes) { return "<" + test::to_hex(bytes) + ">"; }

// Writes the dictionary as PDF text. From V 4 on it names one crypt filter, StdCF, for both
// strings and streams; V 5 adds the three values that only AES-256 has.
std::string encrypt_dictionary(const EncryptionDict& d) {
    std::string out = "<< /Filter /Standard /V " + std::to_string(d.v) + " /R " +
                      std::to_string(d.r) + " /Length " + std::to_string(d.length) + " /O " +
                      hex_string(d.o) + " /U " + hex_string(d.u) + " /P " + std::to_string(d.p);
    if (d.v >= 4) {
        const bool aes128 = d.v == 4;
        // The filter's /Length is in bytes, 16 or 32, unlike the dictionary's own /Length, which
        // is in bits.
        out += std::string(" /CF << /StdCF << /Type /CryptFilter /CFM ") +
               (aes128 ? "/AESV2 /Length 16" : "/AESV3 /Length 32") +
               " /AuthEvent /DocOpen >> >> /StmF /StdCF /StrF /StdCF";
        if (!d.encrypt_metadata) {
            out += " /EncryptMetadata false";
        }
        if (!aes128) {
            out += " /OE " + hex_string(d.oe) + " /UE " + hex_string(d.ue) + " /Perms " +
                   hex_string(d.perms);
        }
    }
    return out + " >>";
}

// A one-page-less document with an encrypted /Title and an encrypted stream.
std::string encrypted_pdf(const SecurityHandler& h, ByteView id0, std::string_view title,
                          std::string_view stream_data) {
    // The 3 here and the 4 below are the object numbers under which the results are written.
    // Except with AES-256 they go into the object's key, so a reader using other numbers would get
    // garbage.
    const Bytes sealed_title = crypt_bytes(h.file_key, h.method_for(CryptTarget::string()), 3, 0,
                                           as_bytes(title), true);
    const Bytes sealed_data = crypt_bytes(h.file_key, h.method_for(CryptTarget::stream()), 4, 0,
                                          as_bytes(stream_data), true);
    // The position in this array decides the object number, index plus one, and the references,
    // the trailer and the two numbers above rely on it. The strings of the encryption dictionary
    // in object 5 stay unencrypted, since a reader needs them to find the key.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Title " + hex_string(sealed_title) + " >>",
        "<< /Length " + std::to_string(sealed_data.size()) + " >>\nstream\n" +
            std::string(as_text(sealed_data)) + "\nendstream",
        encrypt_dictionary(h.dict),
    };
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        // Taken before the object is appended, so it is the object's byte offset in the file. The
        // header has 9 bytes, which puts object 1 at offset 9.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        // Each entry must be exactly 20 bytes long, with the offset padded to ten digits: 9
        // becomes 0000000009.
        const std::string digits = std::to_string(offset);
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    // The identifier must be the one the encryption was made with, because up to revision 4 the
    // first /ID string is part of the key.
    pdf += "trailer\n<< /Size 6 /Root 1 0 R /Info 3 0 R /Encrypt 5 0 R /ID [" + hex_string(id0) +
           hex_string(id0) + "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// qpdf, an independent reader, opens what we encrypt: the new dictionary values, the keys of
// single objects and the string and stream layouts all have to agree with it.
TEST(Interop, QpdfReadsWhatWeEncrypt) {
    const Bytes id0 = test::from_hex("00112233445566778899aabbccddeeff");
    // The process number keeps test runs going on at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("folionix-crypt-" + std::to_string(::getpid()) + ".pdf");
    for (Algorithm algorithm :
         {Algorithm::Rc4Key40, Algorithm::Rc4Key128, Algorithm::Aes128, Algorithm::Aes256}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        EncryptionSettings settings;
        settings.seed = random_seed();
        settings.user_password = "user";
        settings.owner_password = "owner";
        settings.permissions = 0x4;
        settings.algorithm = algorithm;
        // Only the AES-128 round leaves metadata in clear, which also puts /EncryptMetadata false
        // and its effect on the key to the test.
        settings.encrypt_metadata = algorithm != Algorithm::Aes128;
        const SecurityHandler h = SecurityHandler::for_new_encryption(settings, id0);
        {
            // The inner scope closes the stream, so all bytes are on disk before qpdf opens the
            // file. Each round overwrites the previous file.
            std::ofstream file(path, std::ios::binary);
            file << encrypted_pdf(h, id0, "Hello, world!", "0 0 m 10 10 l S");
        }
        const std::string file = test::quoted(path.string());
        const auto title = test::run("qpdf --password=user --show-object=3 " + file);
        ASSERT_TRUE(title);
        EXPECT_NE(title->find("(Hello, world!)"), std::string::npos) << *title;
        const auto data =
            test::run("qpdf --password=user --show-object=4 --raw-stream-data " + file);
        ASSERT_TRUE(data);
        // An exact match also shows that the IV and the padding were recognised and removed.
        EXPECT_EQ(*data, "0 0 m 10 10 l S");
        const auto shown =
            test::run("qpdf --password=owner --show-encryption --show-encryption-key " + file);
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find("Encryption key = " + test::to_hex(h.file_key)), std::string::npos)
            << *shown;
        EXPECT_NE(shown->find("Supplied password is owner password"), std::string::npos);
        // 0x4 on top of the fixed bits: -3904 + 4 = -3900.
        EXPECT_NE(shown->find("P = -3900"), std::string::npos) << *shown;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::crypt
