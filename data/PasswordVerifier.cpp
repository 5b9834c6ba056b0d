/*
 * Makes and checks password verifiers with libsodium. The string from make carries its own salt
 * and cost settings, so check needs nothing else to test a typed password against it.
 */
#include "data/PasswordVerifier.h"

#include "data/Errors.h"

#include <sodium.h>

namespace {
void initSodium() {
    // Runs once per process and keeps the result, so after a failure each later call throws too. A
    // repeated sodium_init returns 1, hence the test for not negative.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw Error(QStringLiteral("Не удалось запустить библиотеку шифрования libsodium."));
    }
}
} // namespace

namespace PasswordVerifier {

QString make(const QString& password, Cost cost) {
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char verifier[crypto_pwhash_STRBYTES];
    const auto ops =
        cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const auto mem =
        cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    // The salt is random, so one password gives a different string each time; compare through
    // check, not by making a second verifier.
    if (crypto_pwhash_str(verifier, utf8.constData(), quint64(utf8.size()), ops, mem) != 0) {
        throw Error(QStringLiteral("Не хватает памяти, чтобы вычислить проверочный код пароля."));
    }
    return QString::fromLatin1(verifier);
}

bool isVerifier(const QString& stored) {
    return stored.startsWith(QStringLiteral("$argon2"));
}

bool isSet(const QString& stored) {
    return !stored.isEmpty();
}

bool check(const QString& stored, const QString& typed) {
    if (!isSet(stored) || typed.isEmpty()) {
        return false;
    }
    if (!isVerifier(stored)) {
        return stored == typed;
    }
    initSodium();
    const QByteArray verifier = stored.toLatin1();
    // Must be the same encoding as in make, or non-ASCII passwords would stop matching.
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(verifier.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace PasswordVerifier
