#include "practice/SoundPlayer.h"

#include <QSoundEffect>
#include <QtEndian>
#include <QtTest>

class TestSounds : public QObject
{
    Q_OBJECT
private slots:
    void clipsAreMonoPcm16kHz16Bit_data()
    {
        QTest::addColumn<QString>("clip");
        for (const char *voice : {"CHILD", "CHINESE", "YUEYU", "ENGLISH"})
            for (const char *kind : {"RIGHT", "WRONG"})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(voice), QLatin1String(kind))))
                    << QStringLiteral("%1_%2").arg(QLatin1String(voice), QLatin1String(kind));
    }
    void clipsAreMonoPcm16kHz16Bit()
    {
        QFETCH(QString, clip);
        QFile f(QStringLiteral(":/sounds/") + clip);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray h = f.read(44);
        QCOMPARE(h.left(4), QByteArray("RIFF"));
        QCOMPARE(h.mid(8, 4), QByteArray("WAVE"));
        QCOMPARE(h.mid(12, 4), QByteArray("fmt "));
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(h.constData() + at); };
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(h.constData() + at); };
        QCOMPARE(u16(20), quint16(1));       // PCM
        QCOMPARE(u16(22), quint16(1));       // one channel
        QCOMPARE(u32(24), quint32(16000));   // samples per second
        QCOMPARE(u16(34), quint16(16));      // bits per sample
        QVERIFY(f.size() > 16000 / 4);       // at least a quarter of a second of sound
    }

    void aNewClipStopsTheOnePlaying()
    {
        SoundPlayer player;
        auto effectFor = [&player](const char *file) -> QSoundEffect * {
            for (QSoundEffect *e : player.findChildren<QSoundEffect *>())
                if (e->source().toString().endsWith(QLatin1String(file)))
                    return e;
            return nullptr;
        };
        player.Play(QStringLiteral("Child_Right"));
        QSoundEffect *right = effectFor("CHILD_RIGHT");
        QVERIFY(right);
        QTRY_VERIFY(right->isPlaying());
        player.Play(QStringLiteral("chinese_wrong"));
        QSoundEffect *wrong = effectFor("CHINESE_WRONG");
        QVERIFY(wrong);
        QVERIFY(!right->isPlaying());
        QTRY_VERIFY(wrong->isPlaying());
        // No clip (an answer-sound setting outside 0..3) stops what plays.
        player.Play(SoundPlayer::ClipFor(7, true));
        QVERIFY(!wrong->isPlaying());
        QVERIFY(!right->isPlaying());
    }

    // The multimedia library releases a clip it loaded from its own loader
    // thread and through deleteLater, after the player is gone; the
    // program's event loop gives it that time, the test's ends at once. Give
    // it the same, so the leak checker sees only memory still held.
    void cleanupTestCase()
    {
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void clipsAreFoundWhateverTheCase()
    {
        QCOMPARE(SoundPlayer::ClipFor(0, true), QStringLiteral("Child_Right"));
        QCOMPARE(SoundPlayer::ClipFor(2, false), QStringLiteral("Yueyu_Wrong"));
        QCOMPARE(SoundPlayer::ClipFor(4, true), QString());
        QCOMPARE(SoundPlayer::ResourceFor(QStringLiteral("Chinese_Wrong")), QStringLiteral(":/sounds/CHINESE_WRONG"));
        QCOMPARE(SoundPlayer::ResourceFor(QStringLiteral("english_right")), QStringLiteral(":/sounds/ENGLISH_RIGHT"));
        QCOMPARE(SoundPlayer::ResourceFor(QStringLiteral("Nothing")), QString());
    }
};

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
