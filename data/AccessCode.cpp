/*
 * Turns access codes into Argon2 hashes with libsodium and checks typed codes against stored text.
 * check() goes by the form of the stored text: empty, a hash, or a plain code. Both hash() and
 * check() run initialise() before their first library call, and the cost setting is shared by the
 * whole process but affects hash() alone.
 */
#include "data/AccessCode.h"

#include <QByteArray>

#include <sodium.h>

#include <atomic>
#include <stdexcept>

namespace accesscode {

namespace {

void initialise()
{
    // The static makes this run once, even with several threads. sodium_init() returns 1 when the
    // library is already set up, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("تعذر تشغيل مكتبة حماية الرمز السري");
}

// Digests of equal length, so that the comparison takes the same time whatever the texts.
QByteArray digest(const QByteArray &text)
{
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char *>(text.constData()),
                       size_t(text.size()), nullptr, 0);
    return out;
}

std::atomic<Cost> costOfAHash{Cost::Standard};

} // namespace

void setCost(Cost cost)
{
    costOfAHash = cost;
}

// The prefix covers both the argon2i and argon2id forms.
bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

QString hash(const QString &code)
{
    if (code.isEmpty())
        return {};
    initialise();
    const QByteArray utf8 = code.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool least = costOfAHash == Cost::Least;
    // A fresh random salt goes into each result, so hashing one code twice gives different texts;
    // compare through check(), never by equality.
    if (crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()),
                          least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        throw std::runtime_error("الذاكرة غير كافية لحماية الرمز السري");
    }
    return QString::fromLatin1(out);
}

Match check(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty() ? Match::Yes : Match::No;
    if (typed.isEmpty())
        return Match::No;
    initialise();
    const QByteArray utf8 = typed.toUtf8();
    if (isHash(stored)) {
        const QByteArray text = stored.toLatin1();
        return crypto_pwhash_str_verify(text.constData(), utf8.constData(), size_t(utf8.size()))
                       == 0
                   ? Match::Yes
                   : Match::No;
    }
    const QByteArray a = digest(stored.toUtf8());
    const QByteArray b = digest(utf8);
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0 ? Match::Plain
                                                                               : Match::No;
}

} // namespace accesscode
