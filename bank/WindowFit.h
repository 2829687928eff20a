#pragma once
class QScrollArea;
class QWidget;

// Small screens and large scaling: a window whose content does not fit its
// screen scrolls instead of running off the screen.

// Gives the window a frameless scroll area that fills it and returns the
// widget inside, for the window's own layout. Its content then sets no
// minimum size on the window.
QWidget *ScrollingContent(QWidget *window);
// Puts a widget (a row of buttons) below the scrolling content, always in view.
void AddBelowContent(QWidget *window, QWidget *widget, bool alignRight = false);
// The window's scroll area made by ScrollingContent, or nullptr.
QScrollArea *ContentScrollArea(QWidget *window);
// Shrinks the window to the available area of its screen where it is larger
// (a window of fixed size keeps a fixed, smaller size), and moves it inside
// that area; called when the window is shown.
void FitToScreen(QWidget *window);
// A fixed-size window made with ScrollingContent whose content has grown
// (a message that wraps): the window grows to show it whole, as far as its
// screen allows. Nothing happens while the window is hidden; its show sizes it.
void GrowToContent(QWidget *window);
