#pragma once
#include <QSize>

class QScrollArea;
class QWidget;

// Small screens and large scaling: the exam and examinee windows keep their
// design size where the screen allows it and scroll where it does not.

// Puts the content into a frameless scroll area that fills the window. The
// scroll area keeps the focused control in view. resizable: the content has
// a layout and takes the window's size down to its minimum; otherwise it
// keeps its own (design) size.
QScrollArea *ScrollingContent(QWidget *window, QWidget *content, bool resizable);

// Sizes a top-level window to `preferred` or less, so that it and its frame
// fit the available area of its screen, and moves it inside that area:
// centred on its parent window when it has one, else on the screen.
// fixed: the window keeps that size (a dialog with a fixed border).
void PlaceOnScreen(QWidget *window, QSize preferred, bool fixed);
