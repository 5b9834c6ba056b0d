#pragma once

#include <QString>

// users.pass holds an Argon2id verifier (libsodium's crypto_pwhash_str text). A stored value that is
// not one is an old plain password: it is compared exactly, and replaced when the account is saved.
namespace PasswordVerifier {
enum class Cost { Interactive, Minimal };

QString make(const QString& password, Cost cost = Cost::Interactive);
bool isVerifier(const QString& stored);
// An account whose stored password is empty (an old database's account without one) has none: nothing
// typed opens it.
bool isSet(const QString& stored);
// True when the typed password opens the account. An empty typed password never does, whatever is
// stored, nor does anything open an account without a password.
bool check(const QString& stored, const QString& typed);
} // namespace PasswordVerifier
