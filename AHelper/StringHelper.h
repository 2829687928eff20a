#pragma once
#include <QString>

// Substring extraction by markers. Every marker search is case-sensitive and
// finds the first occurrence counted from the start of the text.

// Characters after position p (1-based; 0 = from the start) up to the first marker.
QString CopyBefore(const QString &text, int position, const QString &marker);
// Characters strictly between the first opening marker and the first closing marker.
QString CopyBetween(const QString &text, const QString &opening, const QString &closing);
// From the first opening marker through the end of the first closing marker.
QString CopyEnclosed(const QString &text, const QString &opening, const QString &closing);
