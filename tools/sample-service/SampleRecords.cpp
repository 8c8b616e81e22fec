/*
 * Keeps a password as the SHA-256 digest of its salt followed by its UTF-8 bytes, and checks one
 * by computing the digest again with the stored salt.
 */
#include "SampleRecords.h"

#include "SampleText.h"

#include <QCryptographicHash>

namespace SampleRecords {

namespace {

QByteArray passwordHash(const QByteArray& salt, const QString& password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

void Account::setPassword(const QString& password) {
    // The salt is replaced first because the new hash covers it.
    salt = SampleText::randomHex(16).toLatin1();
    hash = passwordHash(salt, password);
}

bool Account::checkPassword(const QString& password) const {
    return passwordHash(salt, password) == hash;
}

} // namespace SampleRecords
