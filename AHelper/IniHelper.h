#pragma once
#include <QString>

// Settings file access, one key per call. Values are plain text: nothing is
// split at commas, unquoted or unescaped; blanks at the end of a line are
// dropped, blanks after "=" kept. A missing file or key gives the default; a
// file that cannot be read gives the fixed fall-back ("" / -1 / false).
//
// The file is read as UTF-8, or as GB18030 when it is not valid UTF-8, and
// written back in the encoding it was read in. A write holds a lock file
// beside the settings file while it reads, changes and writes, so that
// concurrent writers lose nothing, and replaces the file atomically, so an
// interrupted write never leaves half a file behind; temporaries that a
// killed writer left are removed by the next write. A file that cannot be
// decoded cleanly is not written at all.
QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue, const QString &file);
int ReadIniInteger(const QString &section, const QString &key, int defaultValue, const QString &file);
bool ReadIniBool(const QString &section, const QString &key, bool defaultValue, const QString &file);
bool WriteIniString(const QString &section, const QString &key, const QString &value, const QString &file);
bool WriteIniInteger(const QString &section, const QString &key, int value, const QString &file);
bool WriteIniBool(const QString &section, const QString &key, bool value, const QString &file);

// The path a settings file name stands for: "Data\Config.ini" (exactly) is
// taken beside the executable, any other name unchanged.
QString IniPath(const QString &file);
