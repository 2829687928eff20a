#pragma once
#include <QPixmap>
#include <QSize>

// The pictures of the exam windows, drawn at run time instead of stored.
QPixmap NoticeBackground(QSize size);    // the notice: a desk with a monitor
QPixmap SubmitBackground(QSize size);    // the hand-in confirmation
QPixmap ResultBackground(QSize size);    // the result window
QPixmap ExamineePortrait(QSize size);    // the fixed portrait of the exam window
