/*
 * Builds a two-level certificate chain with OpenSSL and returns it as PEM text. generate() makes
 * the authority first, because the server certificate takes its issuer name, key identifier and
 * signature from it. Smart pointers own the OpenSSL objects, so a check() that throws partway
 * still frees them.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace TestServers {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const noexcept { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const noexcept { X509_free(c); }
};
struct BioDeleter {
    void operator()(BIO* b) const noexcept { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// The context names issuer and subject because some values are computed from them: "hash" from the
// subject's public key, "keyid" from the issuer's key identifier. The key must therefore be set,
// and the authority's identifier added, beforehand.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// Leaves issuer, extensions and signature to the caller, who also keeps ownership of `key`.
Cert newCert(EVP_PKEY* key, const char* commonName, long serial)
{
    Cert cert(X509_new());
    check(cert != nullptr, "certificate");
    // The field is zero-based: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which tolerates small clock differences, until two days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

std::string toPem(X509* cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    check(bio && PEM_write_bio_X509(bio.get(), cert) == 1, "certificate output");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the BIO's own buffer, so the text is copied before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

// No cipher is given, so the key is written unencrypted and loads without a password.
std::string toPem(EVP_PKEY* key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key output");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

TestCertificates TestCertificates::generate()
{
    Key caKey = newKey();
    Cert ca = newCert(caKey.get(), "Update Test Authority", 1);
    // Issuer equal to subject makes this the self-signed root.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names and extensions set above.
    // X509_sign returns the signature's size, hence the test for more than 0.
    check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "authority signature");

    Key serverKey = newKey();
    Cert server = newCert(serverKey.get(), "127.0.0.1", 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Clients match an IP address against an IP entry, not a DNS one, so both forms are listed.
    addExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server signature");

    // All three fields are strings, so the order must follow the struct. The authority's key is
    // not returned and is freed here.
    return TestCertificates{toPem(ca.get()), toPem(server.get()), toPem(serverKey.get())};
}

bool TestCertificates::writeCaFile(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << caPem;
    // Flushing first lets a late write error show in the stream state.
    return static_cast<bool>(out.flush());
}

} // namespace TestServers
