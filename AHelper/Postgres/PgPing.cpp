#include "AHelper/Postgres/PgPing.h"

#include <QObject>
#include <QThread>
#include <memory>

void PingServerLater(const PgConnectParams &params, QObject *context, std::function<void(const QString &problem)> done)
{
    auto result = std::make_shared<QString>();
    // The thread gets its own copy of the parameters; the result is written
    // before finished is emitted and read only after it arrived.
    QThread *thread = QThread::create([params, result] { *result = PingServer(params); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, context, [result, done = std::move(done)] { done(*result); });
    thread->start();
}
