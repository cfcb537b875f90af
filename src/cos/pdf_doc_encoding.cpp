#include "cos/pdf_doc_encoding.hpp"

#include <array>

namespace folionix::cos {
namespace {

// 0x18 to 0x1F: the spacing accents.
constexpr std::array<char32_t, 8> kAccents = {
    0x02D8,  // breve
    0x02C7,  // caron
    0x02C6,  // circumflex
    0x02D9,  // dot accent
    0x02DD,  // double acute
    0x02DB,  // ogonek
    0x02DA,  // ring
    0x02DC,  // small tilde
};

// 0x80 to 0xA0: punctuation, ligatures and the letters missing from Latin-1.
constexpr std::array<char32_t, 33> kHigh = {
    0x2022,  // 80 bullet
    0x2020,  // 81 dagger
    0x2021,  // 82 double dagger
    0x2026,  // 83 ellipsis
    0x2014,  // 84 em dash
    0x2013,  // 85 en dash
    0x0192,  // 86 florin
    0x2044,  // 87 fraction slash
    0x2039,  // 88 single left angle quotation mark
    0x203A,  // 89 single right angle quotation mark
    0x2212,  // 8A minus
    0x2030,  // 8B per mille
    0x201E,  // 8C double low-9 quotation mark
    0x201C,  // 8D left double quotation mark
    0x201D,  // 8E right double quotation mark
    0x2018,  // 8F left single quotation mark
    0x2019,  // 90 right single quotation mark
    0x201A,  // 91 single low-9 quotation mark
    0x2122,  // 92 trade mark
    0xFB01,  // 93 fi ligature
    0xFB02,  // 94 fl ligature
    0x0141,  // 95 L with stroke
    0x0152,  // 96 OE
    0x0160,  // 97 S with caron
    0x0178,  // 98 Y with diaeresis
    0x017D,  // 99 Z with caron
    0x0131,  // 9A dotless i
    0x0142,  // 9B l with stroke
    0x0153,  // 9C oe
    0x0161,  // 9D s with caron
    0x017E,  // 9E z with caron
    0xFFFD,  // 9F undefined
    0x20AC,  // A0 euro sign
};

}  // namespace

char32_t pdf_doc_to_unicode(std::uint8_t byte) {
    if (byte >= 0x18 && byte <= 0x1F) {
        return kAccents[byte - 0x18];
    }
    if (byte >= 0x80 && byte <= 0xA0) {
        return kHigh[byte - 0x80];
    }
    return byte;
}

}  // namespace folionix::cos
