#pragma once
// An Ed25519 key pair made for one test from the system's random source, and the envelope a
// service signing with it would serve.

#include <string>

#include "update/signature.hpp"

namespace sorvenia::test {

class CleEssai {
public:
    explicit CleEssai(std::string nom);

    // The public half, as a build under test is given to trust it.
    const MiseAJour::CleSignature& publique() const { return publique_; }
    // Base64 of the signature of exactly `octets`.
    std::string signer(const std::string& octets) const;
    // {"manifeste": texte, "cle": nom, "signature": signer(texte)}.
    std::string enveloppe(const std::string& texte) const;

private:
    unsigned char privee_[32];
    MiseAJour::CleSignature publique_;
};

}  // namespace sorvenia::test
