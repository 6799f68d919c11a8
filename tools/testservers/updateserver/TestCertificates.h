#pragma once
// A throw-away certificate authority and a server certificate for 127.0.0.1
// signed by it, made in memory when a test starts. The client trusts the
// authority through its CA-file setting, so certificate checks stay on.

#include <string>

namespace TestServers {

struct TestCertificates {
    std::string caPem;   // the authority's certificate
    std::string certPem; // server certificate: subject alternative names IP 127.0.0.1 and localhost
    std::string keyPem;  // server private key

    // Throws std::runtime_error when OpenSSL fails.
    [[nodiscard]] static TestCertificates generate();

    // Writes caPem to `path`; false on failure.
    [[nodiscard]] bool writeCaFile(const std::string& path) const;
};

} // namespace TestServers
