/*
 * Checks both kinds of stored password that PasswordVerifier::check takes: a verifier built by
 * make, and plain text that isVerifier does not recognise. The first test makes a verifier and
 * tries passwords against it; the second runs a table of plain stored values.
 */
#include "data/PasswordVerifier.h"
#include "data/Schema.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordVerifierTest, AVerifierAcceptsOnlyItsPasswordAndHidesIt) {
    const QString password = QStringLiteral("Пароль-2026");
    const QString verifier = PasswordVerifier::make(password);
    EXPECT_TRUE(PasswordVerifier::isVerifier(verifier));
    EXPECT_FALSE(verifier.contains(password));
    EXPECT_LE(verifier.size(), Schema::maxTextLength);
    EXPECT_TRUE(PasswordVerifier::check(verifier, password));
    // Differs from the password only in the case of its first letter.
    EXPECT_FALSE(PasswordVerifier::check(verifier, QStringLiteral("пароль-2026")));
    EXPECT_FALSE(PasswordVerifier::check(verifier, QString()));
    EXPECT_NE(PasswordVerifier::make(password, PasswordVerifier::Cost::Minimal),
              PasswordVerifier::make(password, PasswordVerifier::Cost::Minimal))
        << "every verifier has its own salt";
}

TEST(PasswordVerifierTest, AnOldPlainPasswordIsComparedExactly) {
    struct Case {
        QString stored;
        QString typed;
        bool accepted;
    } cases[] = {
        {QStringLiteral("secret"), QStringLiteral("secret"), true},
        {QStringLiteral("secret"), QStringLiteral("Secret"), false},
        {QStringLiteral("secret"), QStringLiteral("secret "), false},
        // An account without a password opens with nothing, an empty password opens nothing.
        {QString(), QString(), false},
        {QString(), QStringLiteral("secret"), false},
    };
    for (const Case& c : cases) {
        // Each stored value must first count as no verifier, or the case would not be about a
        // plain password.
        EXPECT_FALSE(PasswordVerifier::isVerifier(c.stored));
        EXPECT_EQ(PasswordVerifier::check(c.stored, c.typed), c.accepted) << c.typed.toStdString();
    }
}

} // namespace
