#pragma once
#include <QPixmap>
#include <QSize>

// The pictures of the exam windows, drawn at run time instead of stored.
QPixmap NoticeBackground(QSize size);    // the notice: a desk with a monitor
QPixmap SubmitBackground(QSize size);    // the hand-in confirmation
// The result window: a gold medal for a pass, a road sign pointing on for a fail.
QPixmap ResultBackground(QSize size, bool passed);
QPixmap ExamineePortrait(QSize size);    // the fixed portrait of the exam window
