/*
 * Hashes and checks passwords in libsodium's crypto_pwhash string format, which carries its own
 * salt and parameters, so VerifyPassword needs only the stored text. A process-wide setting picks
 * the interactive or the minimum work and memory limits for new hashes. Hashes made under either
 * setting still verify, whatever the setting is now.
 */
#include "users/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace {
PasswordHashCost g_cost = PasswordHashCost::Interactive;

void ensureSodium()
{
    // sodium_init runs once per process. A failure is remembered, and every later call throws
    // again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

QString HashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool minimum = g_cost == PasswordHashCost::Minimum;
    const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), ops, memory) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &storedHash, const QString &password)
{
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // Empty text, or text too long to be a hash string with its terminator, is rejected without
    // calling libsodium.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

void SetPasswordHashCost(PasswordHashCost cost)
{
    g_cost = cost;
}
