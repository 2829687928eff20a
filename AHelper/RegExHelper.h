#pragma once
#include <QString>
#include <QStringList>

// Perl-compatible regular expressions as the page parser uses them: "." also
// matches line breaks, "(.*?)" is the shortest run, and matches are taken
// left to right without overlap over the whole text.

// The whole text of every match, in order. An invalid pattern throws
// std::runtime_error naming the pattern and the error.
QStringList RegExMatches(const QString &text, const QString &pattern);
