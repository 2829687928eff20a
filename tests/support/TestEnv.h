#pragma once
#include "tests/support/FakeSpeech.h"
#include "tests/support/TestDialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

// What the generated fixture bank holds per chapter table.
struct BankFixture
{
    int perChapter = 4;     // questions in every chapter table
    int km1Group1Extra = 0; // extra questions in tb_km1_chapter1 (for full papers)
    // Kinds cycle E, C for subject one and E, C, D for subject four.
};

// Writes fixture sources (bank/*.txt and pictures/) into dir.
void WriteFixtureSources(const QString &dir, const BankFixture &fixture);

// A program folder of its own for one test: Data/Data.dll (a copy of the
// fixture bank), Data/Config.ini with the key, Data/ovant.dll linking to the
// SQLite library with encryption; the storage layer points at it.
class TestEnv
{
public:
    explicit TestEnv(const BankFixture &fixture = {});
    ~TestEnv();
    QString dir() const { return m_dir.path(); }
    QString dataFile() const;
    QString configFile() const;
    TestDialogs dialogs;
    FakeSpeech speech;

    // Runs a statement / reads one integer straight from the test bank.
    void exec(const QString &sql);
    QString value(const QString &sql);

private:
    QTemporaryDir m_dir;
};

// The SQLite library with encryption, and one without (set by the build).
QString SqlcipherLibrary();
QString PlainSqliteLibrary();
// The database key of the build (the setting BANK_DB_KEY), read from the file
// the set-up takes it from.
QByteArray TestKey();
