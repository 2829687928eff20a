#pragma once
#include "AHelper/Postgres/PgConnection.h"

#include <functional>

class QObject;

// Asks whether a server answers (PingServer) on a thread of its own, so that
// a window stays responsive while a far host lets the connect time out.
// done runs on context's thread with PingServer's result (empty: it
// answers); it is dropped when context is gone by then.
void PingServerLater(const PgConnectParams &params, QObject *context, std::function<void(const QString &problem)> done);
