#pragma once
#include "users/Outbox.h"

#include <QObject>

#include <functional>

class QTimer;
class SchoolSession;

inline const QString kPaperKeptMessage =
    QStringLiteral("学校服务器暂时无法连接，本次成绩已保存在本机，连接恢复后将自动上传。");
inline const QString kPracticeAwayMessage =
    QStringLiteral("无法连接学校服务器，练习可以继续：答题记录先保存在本机，连接恢复后将自动上传。");
inline const QString kReviewAwayMessage =
    QStringLiteral("无法连接学校服务器，智能复习要用服务器上的答题记录，请在连接恢复后再试。其他练习可以继续。");
inline const QString kFavouriteAwayMessage =
    QStringLiteral("无法连接学校服务器，收藏未能更改，请稍后再试。练习可以继续。");

// The program's writes to the school's server while a school session is
// open (CurrentSchoolSession), and what keeps them safe when the server is
// away: exam papers and practice answers wait in the outbox of this
// computer's Data/Data.dll and are sent later, by a retry now and then and
// after every hand-in. A retry asks first, off the window thread, whether
// the server answers, so a server that is away never holds up the window;
// while it is away practice does not wait for it at all. Retries are quiet; the user is told once when kept
// papers have reached the server, and once per outage that practice answers
// are kept. Without a session everything goes to the embedded record as
// before. Messages go through the message seam, after the current action.
class SchoolCourier : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 45000;

    // dataPath: the outbox's file, empty for Data/Data.dll.
    explicit SchoolCourier(QObject *parent = nullptr, QString dataPath = QString());

    Outbox &outbox() { return m_outbox; }
    QTimer *retryTimer() const { return m_timer; }

    // Hands a paper in to the session's server (HandInPaper), then sends
    // what was kept before. Throws like HandInPaper.
    HandInOutcome HandIn(SchoolSession &session, const HandedInPaper &paper);
    // A practice answer into the record in use (RecordPracticeAnswer); a
    // server that is away keeps it instead. Returns false when it was kept.
    bool RecordPractice(const QString &examineeId, const QString &table, const QString &id, const QString &answer,
                        bool right, const QDateTime &when);
    // 收藏本题 (ToggleFavouriteQuestion); a server that is away changes
    // nothing and the user is told. Returns whether it is a favourite now,
    // `was` when nothing changed.
    bool ToggleFavourite(const QString &examineeId, const QString &table, const QString &id, bool was);
    // IsFavouriteQuestion; false while the server is away.
    bool IsFavourite(const QString &examineeId, const QString &table, const QString &id);
    // A read from the record in use (the smart review's questions, say).
    // With a school session whose server is away, known before or found by
    // this read, it returns false instead of throwing; the caller says so
    // where the result would have been shown. Other errors are thrown.
    bool Read(const std::function<void()> &read);
    // Sends what is kept for the session's server now: the papers, then, if
    // the server answered, the practice answers; the examinee's own, or
    // everybody's for an administrator. Notes whether the server was
    // reached and returns what became of the papers. Throws SqlError when
    // the outbox cannot be read.
    OutboxDelivery Deliver(SchoolSession &session);
    // Sends what is kept for the current session's server, quietly, now.
    void SendKept();
    // The timer's turn: when something is kept or the server was found
    // away, asks apart from the window whether it answers, and sends then.
    void Retry();
    // A write to the server failed for want of a connection: until a retry
    // reaches it again, practice keeps its answers here without waiting for
    // a server that does not answer.
    bool serverAway() const;

private:
    void tellLater(const QString &text);
    void tellAwayOnce();
    void noteAway(bool away);

    Outbox m_outbox;
    QTimer *m_timer;
    bool m_sending = false;
    bool m_pinging = false;
    bool m_away = false;               // for the session below
    const SchoolSession *m_awayOf = nullptr;
    bool m_awayTold = false;  // the user heard of this outage
};
