// Merges a newly built question bank into a data file in use, keeping the
// examinees, scores, answer records, favourites, practice flags and locally
// added questions.
#include "AHelper/Sqlite/Database.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "bank/BankMerge.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Merges a newer question bank into an existing Data.dll."));
    p.addHelpOption();
    p.addOption({QStringLiteral("data"), QStringLiteral("The data file in use (replaced by the merged file)."), QStringLiteral("file")});
    p.addOption({QStringLiteral("bank"), QStringLiteral("The newly built bank."), QStringLiteral("file")});
    p.addOption({QStringLiteral("sqlite-lib"), QStringLiteral("SQLite library with encryption."), QStringLiteral("file")});
    p.addOption({QStringLiteral("key-file"), QStringLiteral("File holding the database key of both files."), QStringLiteral("file")});
    p.process(app);
    for (const char *option : {"data", "bank", "sqlite-lib", "key-file"})
        if (!p.isSet(QLatin1String(option))) {
            std::fprintf(stderr, "bankmerge: --%s is required\n", option);
            return 2;
        }
    QFile keyFile(p.value(QStringLiteral("key-file")));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bankmerge: cannot read --key-file\n");
        return 2;
    }
    const QByteArray key = keyFile.readAll().trimmed();
    try {
        SqliteLibrary::Load(p.value(QStringLiteral("sqlite-lib")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bankmerge: %s\n", e.what());
        return 1;
    }
    Database::SetKey(key);
    const MergeReport r = MergeBank(p.value(QStringLiteral("data")), p.value(QStringLiteral("bank")), key);
    if (!r.ok) {
        std::fprintf(stderr, "bankmerge: %s\nbankmerge: %s is unchanged\n", qPrintable(r.error), qPrintable(p.value(QStringLiteral("data"))));
        return 1;
    }
    if (r.upToDate)
        std::printf("bankmerge: %s already holds this bank\n", qPrintable(p.value(QStringLiteral("data"))));
    else
        std::printf("bankmerge: merged: %d new, %d changed, %d unchanged, %d retired, %d local question(s) kept, "
                    "%d older row(s) matched by text\n",
                    r.added, r.changed, r.unchanged, r.retired, r.local, r.legacyMatched);
    return 0;
}
