#pragma once
class QWidget;

// The navigation frame of a bar item: practice (1..7), examinees (8),
// scores (9), question bank (10), skins (11), settings (12), tools (13).
QWidget *CreateNavigationFrame(int tag, QWidget *parent);

// Windows reached from several places.
void ShowLoginWindow();
void ShowScoreWindow();
void ShowSettingsWindow();
// The exam notice of the current group (the practice entry "全真模拟").
void ShowExamNotice();
