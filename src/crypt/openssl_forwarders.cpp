// OpenSSL's functions that the program calls, each forwarding to the library's own, so that the
// library is loaded by the first call (an encrypted file, a digest, a signature) instead of at
// every start, where binding its 3,400 symbols was a third of the dynamic linker's work. See
// base/forwarded_library.hpp.
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "base/forwarded_library.hpp"

namespace {

// The library object is a function-local static, so it is constructed when control first reaches
// this function. An object at namespace scope would normally be constructed before main and undo
// the deferral. The language runs the construction once even when several threads make their first
// call together: the others wait until it has finished. If the constructor leaves by an exception,
// the object counts as not constructed and the next call tries again. The unnamed namespace gives
// the function internal linkage, so another source file can have its own accessor of the same name
// for a different library.
folionix::base::SharedLibrary& openssl_library() {
    // The number in the soname is the ABI's major number, so it has to agree with the headers
    // included above. The forwarders take their signatures from those headers, while the code they
    // reach comes from the library named here, and the compiler cannot compare the two. Entries
    // such as EVP_MAC_fetch, EVP_MD_fetch and OSSL_PARAM_BLD_new exist only from OpenSSL 3 on, so
    // an older major number could not serve this list. The functions below belong to libcrypto;
    // one that lives in libssl would need a library object of its own.
    static folionix::base::SharedLibrary library("libcrypto.so.3");
    // The object has static storage duration, so the reference stays valid after the return. The
    // forwarders below all name this function as their first argument and therefore share one
    // library object, whichever of them is called first.
    return library;
}

}  // namespace

// Each entry gives the library, the return type, the name, the parameters and the arguments to
// pass on. The inner parentheses keep a list with commas together as one macro argument. Types
// must repeat the header's declaration, and the last list must keep the parameter order: swapping
// a and b in BN_cmp would still compile but reverse the sign of the result. Header macros are
// listed under the function they expand to: OPENSSL_clear_free becomes CRYPTO_clear_free, hence
// its file and line parameters. A variadic function does not fit this form, because it has no
// fixed list of arguments to repeat.
FOLIONIX_FORWARD(openssl_library(), void, BN_CTX_free, (BN_CTX * c), (c))
FOLIONIX_FORWARD(openssl_library(), BN_CTX*, BN_CTX_new, (), ())
FOLIONIX_FORWARD(openssl_library(), BIGNUM*, BN_bin2bn,
                 (const unsigned char* s, int len, BIGNUM* ret), (s, len, ret))
FOLIONIX_FORWARD(openssl_library(), int, BN_bn2binpad,
                 (const BIGNUM* a, unsigned char* to, int tolen), (a, to, tolen))
FOLIONIX_FORWARD(openssl_library(), int, BN_cmp, (const BIGNUM* a, const BIGNUM* b), (a, b))
FOLIONIX_FORWARD(openssl_library(), BIGNUM*, BN_dup, (const BIGNUM* a), (a))
FOLIONIX_FORWARD(openssl_library(), void, BN_free, (BIGNUM * a), (a))
FOLIONIX_FORWARD(openssl_library(), int, BN_is_odd, (const BIGNUM* a), (a))
FOLIONIX_FORWARD(openssl_library(), int, BN_is_one, (const BIGNUM* a), (a))
FOLIONIX_FORWARD(openssl_library(), int, BN_is_zero, (const BIGNUM* a), (a))
FOLIONIX_FORWARD(openssl_library(), int, BN_mod_add,
                 (BIGNUM * r, const BIGNUM* a, const BIGNUM* b, const BIGNUM* m, BN_CTX* ctx),
                 (r, a, b, m, ctx))
FOLIONIX_FORWARD(openssl_library(), int, BN_mod_exp_mont_consttime,
                 (BIGNUM * rr, const BIGNUM* a, const BIGNUM* p, const BIGNUM* m, BN_CTX* ctx,
                  BN_MONT_CTX* in_mont),
                 (rr, a, p, m, ctx, in_mont))
FOLIONIX_FORWARD(openssl_library(), int, BN_mod_exp,
                 (BIGNUM * r, const BIGNUM* a, const BIGNUM* p, const BIGNUM* m, BN_CTX* ctx),
                 (r, a, p, m, ctx))
FOLIONIX_FORWARD(openssl_library(), BIGNUM*, BN_mod_inverse,
                 (BIGNUM * ret, const BIGNUM* a, const BIGNUM* n, BN_CTX* ctx), (ret, a, n, ctx))
FOLIONIX_FORWARD(openssl_library(), int, BN_mod_mul,
                 (BIGNUM * r, const BIGNUM* a, const BIGNUM* b, const BIGNUM* m, BN_CTX* ctx),
                 (r, a, b, m, ctx))
FOLIONIX_FORWARD(openssl_library(), BIGNUM*, BN_mod_sqrt,
                 (BIGNUM * ret, const BIGNUM* a, const BIGNUM* n, BN_CTX* ctx), (ret, a, n, ctx))
FOLIONIX_FORWARD(openssl_library(), int, BN_mod_sub,
                 (BIGNUM * r, const BIGNUM* a, const BIGNUM* b, const BIGNUM* m, BN_CTX* ctx),
                 (r, a, b, m, ctx))
FOLIONIX_FORWARD(openssl_library(), BIGNUM*, BN_new, (), ())
FOLIONIX_FORWARD(openssl_library(), int, BN_nnmod,
                 (BIGNUM * r, const BIGNUM* m, const BIGNUM* d, BN_CTX* ctx), (r, m, d, ctx))
FOLIONIX_FORWARD(openssl_library(), int, BN_num_bits, (const BIGNUM* a), (a))
FOLIONIX_FORWARD(openssl_library(), int, BN_set_bit, (BIGNUM * a, int n), (a, n))
FOLIONIX_FORWARD(openssl_library(), void, BN_set_flags, (BIGNUM * b, int n), (b, n))
FOLIONIX_FORWARD(openssl_library(), int, BN_set_word, (BIGNUM * a, unsigned long w), (a, w))
FOLIONIX_FORWARD(openssl_library(), int, BN_sub_word, (BIGNUM * a, unsigned long w), (a, w))
FOLIONIX_FORWARD(openssl_library(), int, BN_sub, (BIGNUM * r, const BIGNUM* a, const BIGNUM* b),
                 (r, a, b))
FOLIONIX_FORWARD(openssl_library(), void, CRYPTO_clear_free,
                 (void* ptr, size_t num, const char* file, int line), (ptr, num, file, line))
FOLIONIX_FORWARD(openssl_library(), int, CRYPTO_memcmp,
                 (const void* in_a, const void* in_b, size_t len), (in_a, in_b, len))
FOLIONIX_FORWARD(openssl_library(), void, EC_GROUP_free, (EC_GROUP * group), (group))
FOLIONIX_FORWARD(openssl_library(), const BIGNUM*, EC_GROUP_get0_order, (const EC_GROUP* group),
                 (group))
FOLIONIX_FORWARD(openssl_library(), int, EC_GROUP_get_curve,
                 (const EC_GROUP* group, BIGNUM* p, BIGNUM* a, BIGNUM* b, BN_CTX* ctx),
                 (group, p, a, b, ctx))
FOLIONIX_FORWARD(openssl_library(), EC_GROUP*, EC_GROUP_new_by_curve_name, (int nid), (nid))
FOLIONIX_FORWARD(openssl_library(), void, EC_POINT_free, (EC_POINT * point), (point))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_get_affine_coordinates,
                 (const EC_GROUP* group, const EC_POINT* p, BIGNUM* x, BIGNUM* y, BN_CTX* ctx),
                 (group, p, x, y, ctx))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_is_at_infinity,
                 (const EC_GROUP* group, const EC_POINT* p), (group, p))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_is_on_curve,
                 (const EC_GROUP* group, const EC_POINT* point, BN_CTX* ctx), (group, point, ctx))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_mul,
                 (const EC_GROUP* group, EC_POINT* r, const BIGNUM* n, const EC_POINT* q,
                  const BIGNUM* m, BN_CTX* ctx),
                 (group, r, n, q, m, ctx))
FOLIONIX_FORWARD(openssl_library(), EC_POINT*, EC_POINT_new, (const EC_GROUP* group), (group))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_oct2point,
                 (const EC_GROUP* group, EC_POINT* p, const unsigned char* buf, size_t len,
                  BN_CTX* ctx),
                 (group, p, buf, len, ctx))
FOLIONIX_FORWARD(openssl_library(), size_t, EC_POINT_point2oct,
                 (const EC_GROUP* group, const EC_POINT* p, point_conversion_form_t form,
                  unsigned char* buf, size_t len, BN_CTX* ctx),
                 (group, p, form, buf, len, ctx))
FOLIONIX_FORWARD(openssl_library(), int, EC_POINT_set_compressed_coordinates,
                 (const EC_GROUP* group, EC_POINT* p, const BIGNUM* x, int y_bit, BN_CTX* ctx),
                 (group, p, x, y_bit, ctx))
FOLIONIX_FORWARD(openssl_library(), void, ERR_clear_error, (), ())
FOLIONIX_FORWARD(openssl_library(), unsigned long, ERR_get_error, (), ())
FOLIONIX_FORWARD(openssl_library(), const char*, ERR_reason_error_string, (unsigned long e), (e))
FOLIONIX_FORWARD(openssl_library(), int, EVP_CIPHER_CTX_ctrl,
                 (EVP_CIPHER_CTX * ctx, int type, int arg, void* ptr), (ctx, type, arg, ptr))
FOLIONIX_FORWARD(openssl_library(), void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * c), (c))
FOLIONIX_FORWARD(openssl_library(), EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (), ())
FOLIONIX_FORWARD(openssl_library(), int, EVP_CIPHER_CTX_set_key_length,
                 (EVP_CIPHER_CTX * x, int keylen), (x, keylen))
FOLIONIX_FORWARD(openssl_library(), int, EVP_CIPHER_CTX_set_padding, (EVP_CIPHER_CTX * c, int pad),
                 (c, pad))
FOLIONIX_FORWARD(openssl_library(), EVP_CIPHER*, EVP_CIPHER_fetch,
                 (OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties),
                 (ctx, algorithm, properties))
FOLIONIX_FORWARD(openssl_library(), void, EVP_CIPHER_free, (EVP_CIPHER * cipher), (cipher))
FOLIONIX_FORWARD(openssl_library(), int, EVP_CipherInit_ex2,
                 (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, const unsigned char* key,
                  const unsigned char* iv, int enc, const OSSL_PARAM params[]),
                 (ctx, cipher, key, iv, enc, params))
FOLIONIX_FORWARD(openssl_library(), int, EVP_CipherUpdate,
                 (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in,
                  int inl),
                 (ctx, out, outl, in, inl))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DecryptInit_ex,
                 (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl,
                  const unsigned char* key, const unsigned char* iv),
                 (ctx, cipher, impl, key, iv))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DecryptUpdate,
                 (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in,
                  int inl),
                 (ctx, out, outl, in, inl))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestFinal_ex,
                 (EVP_MD_CTX * ctx, unsigned char* md, unsigned int* s), (ctx, md, s))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestInit_ex2,
                 (EVP_MD_CTX * ctx, const EVP_MD* type, const OSSL_PARAM params[]),
                 (ctx, type, params))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestSignInit_ex,
                 (EVP_MD_CTX * ctx, EVP_PKEY_CTX** pctx, const char* mdname, OSSL_LIB_CTX* libctx,
                  const char* props, EVP_PKEY* pkey, const OSSL_PARAM params[]),
                 (ctx, pctx, mdname, libctx, props, pkey, params))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestSign,
                 (EVP_MD_CTX * ctx, unsigned char* sigret, size_t* siglen, const unsigned char* tbs,
                  size_t tbslen),
                 (ctx, sigret, siglen, tbs, tbslen))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestUpdate,
                 (EVP_MD_CTX * ctx, const void* d, size_t cnt), (ctx, d, cnt))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestVerifyInit_ex,
                 (EVP_MD_CTX * ctx, EVP_PKEY_CTX** pctx, const char* mdname, OSSL_LIB_CTX* libctx,
                  const char* props, EVP_PKEY* pkey, const OSSL_PARAM params[]),
                 (ctx, pctx, mdname, libctx, props, pkey, params))
FOLIONIX_FORWARD(openssl_library(), int, EVP_DigestVerify,
                 (EVP_MD_CTX * ctx, const unsigned char* sigret, size_t siglen,
                  const unsigned char* tbs, size_t tbslen),
                 (ctx, sigret, siglen, tbs, tbslen))
FOLIONIX_FORWARD(openssl_library(), void, EVP_MAC_CTX_free, (EVP_MAC_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), EVP_MAC_CTX*, EVP_MAC_CTX_new, (EVP_MAC * mac), (mac))
FOLIONIX_FORWARD(openssl_library(), EVP_MAC*, EVP_MAC_fetch,
                 (OSSL_LIB_CTX * libctx, const char* algorithm, const char* properties),
                 (libctx, algorithm, properties))
FOLIONIX_FORWARD(openssl_library(), int, EVP_MAC_final,
                 (EVP_MAC_CTX * ctx, unsigned char* out, size_t* outl, size_t outsize),
                 (ctx, out, outl, outsize))
FOLIONIX_FORWARD(openssl_library(), int, EVP_MAC_init,
                 (EVP_MAC_CTX * ctx, const unsigned char* key, size_t keylen,
                  const OSSL_PARAM params[]),
                 (ctx, key, keylen, params))
FOLIONIX_FORWARD(openssl_library(), int, EVP_MAC_update,
                 (EVP_MAC_CTX * ctx, const unsigned char* data, size_t datalen),
                 (ctx, data, datalen))
FOLIONIX_FORWARD(openssl_library(), void, EVP_MD_CTX_free, (EVP_MD_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), EVP_MD_CTX*, EVP_MD_CTX_new, (), ())
FOLIONIX_FORWARD(openssl_library(), EVP_MD*, EVP_MD_fetch,
                 (OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties),
                 (ctx, algorithm, properties))
FOLIONIX_FORWARD(openssl_library(), void, EVP_MD_free, (EVP_MD * md), (md))
FOLIONIX_FORWARD(openssl_library(), int, EVP_MD_get_size, (const EVP_MD* md), (md))
FOLIONIX_FORWARD(openssl_library(), PKCS8_PRIV_KEY_INFO*, EVP_PKEY2PKCS8, (const EVP_PKEY* pkey),
                 (pkey))
FOLIONIX_FORWARD(openssl_library(), void, EVP_PKEY_CTX_free, (EVP_PKEY_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), EVP_PKEY_CTX*, EVP_PKEY_CTX_new_from_name,
                 (OSSL_LIB_CTX * libctx, const char* name, const char* propquery),
                 (libctx, name, propquery))
FOLIONIX_FORWARD(openssl_library(), EVP_PKEY_CTX*, EVP_PKEY_CTX_new_from_pkey,
                 (OSSL_LIB_CTX * libctx, EVP_PKEY* pkey, const char* propquery),
                 (libctx, pkey, propquery))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_CTX_set_rsa_keygen_bits,
                 (EVP_PKEY_CTX * ctx, int bits), (ctx, bits))
FOLIONIX_FORWARD(openssl_library(), void, EVP_PKEY_free, (EVP_PKEY * pkey), (pkey))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_fromdata_init, (EVP_PKEY_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_fromdata,
                 (EVP_PKEY_CTX * ctx, EVP_PKEY** ppkey, int selection, OSSL_PARAM param[]),
                 (ctx, ppkey, selection, param))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_generate, (EVP_PKEY_CTX * ctx, EVP_PKEY** ppkey),
                 (ctx, ppkey))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_get_size, (const EVP_PKEY* pkey), (pkey))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_keygen_init, (EVP_PKEY_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), EVP_PKEY*, EVP_PKEY_new_raw_public_key,
                 (int type, ENGINE* e, const unsigned char* pub, size_t len), (type, e, pub, len))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_verify_init, (EVP_PKEY_CTX * ctx), (ctx))
FOLIONIX_FORWARD(openssl_library(), int, EVP_PKEY_verify,
                 (EVP_PKEY_CTX * ctx, const unsigned char* sig, size_t siglen,
                  const unsigned char* tbs, size_t tbslen),
                 (ctx, sig, siglen, tbs, tbslen))
FOLIONIX_FORWARD(openssl_library(), const EVP_MD*, EVP_sha256, (), ())
FOLIONIX_FORWARD(openssl_library(), const EVP_MD*, EVP_sha384, (), ())
FOLIONIX_FORWARD(openssl_library(), unsigned char*, HMAC,
                 (const EVP_MD* evp_md, const void* key, int key_len, const unsigned char* data,
                  size_t data_len, unsigned char* md, unsigned int* md_len),
                 (evp_md, key, key_len, data, data_len, md, md_len))
FOLIONIX_FORWARD(openssl_library(), void, OPENSSL_cleanse, (void* ptr, size_t len), (ptr, len))
FOLIONIX_FORWARD(openssl_library(), void, OSSL_PARAM_BLD_free, (OSSL_PARAM_BLD * bld), (bld))
FOLIONIX_FORWARD(openssl_library(), OSSL_PARAM_BLD*, OSSL_PARAM_BLD_new, (), ())
FOLIONIX_FORWARD(openssl_library(), int, OSSL_PARAM_BLD_push_octet_string,
                 (OSSL_PARAM_BLD * bld, const char* key, const void* buf, size_t bsize),
                 (bld, key, buf, bsize))
FOLIONIX_FORWARD(openssl_library(), int, OSSL_PARAM_BLD_push_utf8_string,
                 (OSSL_PARAM_BLD * bld, const char* key, const char* buf, size_t bsize),
                 (bld, key, buf, bsize))
FOLIONIX_FORWARD(openssl_library(), OSSL_PARAM*, OSSL_PARAM_BLD_to_param, (OSSL_PARAM_BLD * bld),
                 (bld))
FOLIONIX_FORWARD(openssl_library(), OSSL_PARAM, OSSL_PARAM_construct_end, (), ())
FOLIONIX_FORWARD(openssl_library(), OSSL_PARAM, OSSL_PARAM_construct_utf8_string,
                 (const char* key, char* buf, size_t bsize), (key, buf, bsize))
FOLIONIX_FORWARD(openssl_library(), void, OSSL_PARAM_free, (OSSL_PARAM * p), (p))
FOLIONIX_FORWARD(openssl_library(), OSSL_PROVIDER*, OSSL_PROVIDER_load,
                 (OSSL_LIB_CTX * a0, const char* name), (a0, name))
FOLIONIX_FORWARD(openssl_library(), int, PKCS5_PBKDF2_HMAC,
                 (const char* pass, int passlen, const unsigned char* salt, int saltlen, int iter,
                  const EVP_MD* digest, int keylen, unsigned char* out),
                 (pass, passlen, salt, saltlen, iter, digest, keylen, out))
FOLIONIX_FORWARD(openssl_library(), void, PKCS8_PRIV_KEY_INFO_free, (PKCS8_PRIV_KEY_INFO * a), (a))
FOLIONIX_FORWARD(openssl_library(), int, RAND_bytes, (unsigned char* buf, int num), (buf, num))
FOLIONIX_FORWARD(openssl_library(), EVP_PKEY*, d2i_AutoPrivateKey,
                 (EVP_PKEY * *a, const unsigned char** pp, long length), (a, pp, length))
FOLIONIX_FORWARD(openssl_library(), EVP_PKEY*, d2i_PrivateKey,
                 (int type, EVP_PKEY** a, const unsigned char** pp, long length),
                 (type, a, pp, length))
FOLIONIX_FORWARD(openssl_library(), int, i2d_PKCS8_PRIV_KEY_INFO,
                 (const PKCS8_PRIV_KEY_INFO* a, unsigned char** out), (a, out))
