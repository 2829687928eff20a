#pragma once
#include <QString>

// Passwords are stored as salted slow hashes (Argon2id), never in clear.
QString HashPassword(const QString &password);
// True when the password matches the stored hash; an empty or malformed
// hash matches nothing. The cost is read from the hash itself.
bool VerifyPassword(const QString &storedHash, const QString &password);

// The cost of new hashes. The program always uses Interactive (about a tenth
// of a second and 64 MiB); only tests choose Minimum, so that making
// accounts in a test costs nothing.
enum class PasswordHashCost { Interactive, Minimum };
void SetPasswordHashCost(PasswordHashCost cost);
