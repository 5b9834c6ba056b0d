#pragma once

#include <QString>

// users.pass holds an Argon2id verifier (libsodium's crypto_pwhash_str text). A stored value that is
// not one is an old plain password: it is compared exactly, and replaced when the account is saved.
namespace PasswordVerifier {
enum class Cost { Interactive, Minimal };

QString make(const QString& password, Cost cost = Cost::Interactive);
bool isVerifier(const QString& stored);
bool check(const QString& stored, const QString& typed);
} // namespace PasswordVerifier
