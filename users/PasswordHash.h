#pragma once
#include <QString>

// Passwords are stored as salted slow hashes (Argon2id), never in clear.
QString HashPassword(const QString &password);
// True when the password matches the stored hash; an empty or malformed
// hash matches nothing.
bool VerifyPassword(const QString &storedHash, const QString &password);
