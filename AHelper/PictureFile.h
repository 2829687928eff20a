#pragma once
#include "AHelper/Sqlite/Database.h"

#include <QByteArray>
#include <QString>

// The largest picture file that can be stored with a question.
constexpr qint64 kMaxPictureBytes = Database::kMaxBlobBytes;

// Empty when the file's size allows storing it as a picture; else a message
// for the user that names the file, its size and the limit. Reads nothing.
QString PictureFileProblem(const QString &path);

// Reads a picture file whole for storing it. A file larger than
// kMaxPictureBytes is refused before any of it is read; error then holds a
// message for the user that names the file and says what to do.
bool ReadPictureFile(const QString &path, QByteArray *bytes, QString *error);

// The same, for callers that report failures by exception: throws
// std::runtime_error carrying the message.
QByteArray ReadPictureFile(const QString &path);
