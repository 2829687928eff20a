#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

// The examinee accounts of tb_user. Every value enters SQL as a bound
// parameter; passwords are kept only as salted hashes.

// The placeholder examinee, current at start-up; it is never listed and
// nobody can log in as it.
inline const QString kPlaceholderName = QStringLiteral("未登录");

// The refusal of an action that only the administrator may run.
inline const QString kAdministratorOnlyMessage = QStringLiteral("只有【管理员】帐号才能使用此功能！");

// Examinee names: trimmed, at most kMaxNameLength characters, without
// control, direction-control or zero-width characters, and unique among all
// examinees (the administrator and the placeholder included) once
// normalised: compatibility forms folded (NFKC), letter case folded, blanks
// around removed.
constexpr int kMaxNameLength = 32;
QString NormalizedName(const QString &name);
// The message (for the edit dialog's message label) that refuses a name, or
// an empty text when the name may be stored. exceptId: the examinee being
// renamed, whose own name does not count as taken.
QString UserNameProblem(const QString &name, const QString &exceptId = QString());

// A name refused by the rules above.
class UserNameRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct UserRow
{
    QString id, realName, idNumber, pwd, status, loginTime;
    bool valid() const { return status == QLatin1String("1"); }
};

// Up to 20 names of valid examinees, the latest login first; the placeholder
// is left out unless withPlaceholder.
QStringList RecentNames(bool withPlaceholder);

// The examinees of that name in natural order; the first whose stored hash
// verifies the password wins. Status is not part of the test.
std::optional<UserRow> FindLoginUser(const QString &name, const QString &password);
std::optional<UserRow> FindUser(const QString &id);
// Every examinee but the placeholder, in natural order.
QVector<UserRow> ListUsers();

// Adds an examinee; returns its id, empty when the insert failed (the
// statement's error has been shown). A refused name throws UserNameRefused.
QString AddUser(const QString &name, const QString &idNumber, const QString &password, int status);
// Updates name, identity number and status of the row; an empty password
// keeps the stored one. A refused name throws UserNameRefused.
bool UpdateUser(const QString &id, const QString &name, const QString &idNumber, const QString &password, int status);
// Deletes the examinee and every score stored under it, both or neither.
bool DeleteUserWithScores(const QString &id);
