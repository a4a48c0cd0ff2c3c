#pragma once

#include <string>

namespace refserver {

// A private certificate authority and a server certificate it signed for
// 127.0.0.1 and localhost, all as PEM text.
struct CertificateSet {
  std::string caCertPem;
  std::string caKeyPem;
  std::string serverCertPem;
  std::string serverKeyPem;

  bool Complete() const {
    return !caCertPem.empty() && !caKeyPem.empty() && !serverCertPem.empty() &&
           !serverKeyPem.empty();
  }
};

// Makes a new set (EC P-256 keys, ten years). Throws std::runtime_error when
// OpenSSL fails.
CertificateSet MakeCertificates();

}  // namespace refserver
