#pragma once
// TLS as a real deployment has it, for integration tests: certificates made
// by the openssl program (a certificate authority of the test and server
// certificates it signed, good and bad), and a private nginx that ends TLS
// with each of them on a port of its own and passes the requests on to a
// tracker of the test. Failures throw std::runtime_error.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dorva::test {

// The nginx program, or "" when it is not installed.
std::string NginxProgramPath();

// The certificates of tests/support/make_test_certificates.sh in a fresh
// folder: "ca.pem" and, for each of "good", "expired", "wronghost" and
// "selfsigned", NAME.pem with its key NAME.key.
class TestCertificates {
public:
    TestCertificates();
    std::string File(const std::string& name) const { return folder_.File(name); }
    const std::string& Folder() const { return folder_.Path(); }

private:
    TempDir folder_;
};

class TlsProxy {
public:
    // Serves https on 127.0.0.1, one port for each certificate named (as in
    // TestCertificates), every request passed on to http://127.0.0.1:`upstreamPort`.
    TlsProxy(const TestCertificates& certificates, const std::vector<std::string>& names,
             unsigned short upstreamPort);
    ~TlsProxy();  // stops nginx
    TlsProxy(const TlsProxy&) = delete;
    TlsProxy& operator=(const TlsProxy&) = delete;

    // "https://127.0.0.1:PORT" of the port serving certificate `name`.
    std::string BaseUrl(const std::string& name) const;
    std::string ErrorLog() const;

private:
    void Stop();

    TempDir folder_;
    std::map<std::string, unsigned short> ports_;
    pid_t pid_ = -1;
};

}  // namespace dorva::test
