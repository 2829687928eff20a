/*
 * Holds the ten built-in skins as a table of colour strings and applies them to the whole
 * application. A skin's full name is its caption plus " (internal)". ApplySkin looks that name up,
 * switches to the Fusion style, builds a palette from the skin's colours, and sets a style sheet
 * generated from the same entry. An unknown name restores the style's standard palette and an
 * empty style sheet. g_active keeps the last name passed in, whether known or not.
 */
#include "settings/Skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

// All colours are hex strings that are parsed by QColor when a skin is applied; caption is the
// text shown in the skin frame.
struct Skin
{
    const char *caption;
    const char *window, *base, *button, *text, *highlight, *accent, *accentText;
};

// window / base / button / text / highlight / accent (bar titles, group titles) / accent text.
// The answer card keeps its own colours in every skin.
const Skin kSkins[] = {
    {"Notes Sport", "#e9eef2", "#ffffff", "#dde5ec", "#1f2d3a", "#2f80c0", "#3d6f99", "#ffffff"},
    {"Notes Leather", "#e8ddd0", "#fbf6ef", "#d9c6ae", "#3b2a1a", "#8b5a2b", "#6f4a2a", "#fff5e6"},
    {"Notes Wood", "#eadfc8", "#fffaf0", "#d8c39a", "#3a2e1c", "#a0782c", "#8d6a32", "#fffbe8"},
    {"Cold", "#dfe9f3", "#f7fbff", "#c9dbee", "#0f2740", "#4a90d9", "#5d7fa8", "#ffffff"},
    {"Emerald", "#dcefe4", "#f5fff9", "#bfe3cd", "#0d3320", "#1e9e5a", "#1b7a47", "#ffffff"},
    {"Sapphire", "#1d2b4f", "#24345e", "#2d4073", "#e6ecff", "#4f7cff", "#0f52ba", "#ffffff"},
    {"The Frog", "#e4f0cf", "#f8fff0", "#c9e29a", "#263a08", "#6aa121", "#4e7f12", "#ffffff"},
    {"Ubuntu", "#f2ede8", "#ffffff", "#e4dcd4", "#2c001e", "#e95420", "#772953", "#ffffff"},
    {"Vista", "#e3ecf7", "#ffffff", "#d4e3f5", "#1e2a38", "#3399ff", "#4d7eb8", "#ffffff"},
    {"Wood", "#5b3a21", "#7a5232", "#8a6240", "#fbeedd", "#d29a4a", "#3d2414", "#f6deb8"},
};

// Set by every ApplySkin call that gets a QApplication, including calls with a name that matches
// no skin.
QString g_active;

// Turns a caption into the name that ApplySkin and SkinNames use, e.g. "Cold" becomes "Cold
// (internal)".
QString full(const char *caption)
{
    return QString::fromUtf8(caption) + QStringLiteral(" (internal)");
}

// Placeholders: %1 is the accent lightened to 135%, %2 the accent, %3 the accent text, %4 the
// highlight, %5 the text colour as QColor::name gives it, %6 the button colour lightened to 108%,
// %7 the button colour and %8 the text colour. Navigation title buttons (property navTitle true)
// get an accent gradient, while the sgShow table keeps a fixed teal background.
QString styleSheetFor(const Skin &s)
{
    return QStringLiteral(
               "QToolButton[navTitle=\"true\"] { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %1, stop:1 %2);"
               " color: %3; border: 1px solid %2; border-radius: 4px; padding: 2px; text-align: left; font-weight: bold; }"
               "QToolButton[navTitle=\"true\"]:checked { background: %4; color: #ffffff; }"
               "QToolButton[navTitle=\"true\"]:focus { border: 2px dashed %3; }"
               "QGroupBox { border: 1px solid %2; border-radius: 5px; margin-top: 14px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: %5; font-weight: bold; }"
               "QPushButton { border: 1px solid %2; border-radius: 4px; padding: 4px 10px;"
               " background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %6, stop:1 %7); color: %8; }"
               "QPushButton:hover { border-color: %4; }"
               "QPushButton:focus { border: 2px solid %4; }"
               "QPushButton:disabled { color: #8a8a8a; }"
               "QTableWidget#sgShow { background: #008080; color: #ffffff; gridline-color: #d0d0d0; }")
        .arg(QColor(QLatin1String(s.accent)).lighter(135).name(), QLatin1String(s.accent), QLatin1String(s.accentText),
             QLatin1String(s.highlight), QColor(QLatin1String(s.text)).name(),
             QColor(QLatin1String(s.button)).lighter(108).name(), QLatin1String(s.button), QLatin1String(s.text));
}

}  // namespace

QStringList SkinCaptions()
{
    QStringList list;
    // Captions come in table order, so item i of the skin tree corresponds to kSkins[i].
    for (const Skin &s : kSkins)
        list << QString::fromUtf8(s.caption);
    return list;
}

QStringList SkinNames()
{
    QStringList list;
    // Same order as SkinCaptions, each name with the " (internal)" suffix.
    for (const Skin &s : kSkins)
        list << full(s.caption);
    return list;
}

QString ActiveSkin()
{
    return g_active;
}

bool ApplySkin(const QString &name)
{
    // Without a widget application there is nothing to style; false is returned before g_active
    // changes.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    // Recorded before the lookup, so ActiveSkin reports even a name that matches nothing.
    g_active = name;
    for (const Skin &s : kSkins) {
        if (full(s.caption) != name)
            continue;
        // Fusion takes its colours from the palette, so the palette below decides how every widget
        // looks.
        app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p;
        p.setColor(QPalette::Window, QColor(QLatin1String(s.window)));
        p.setColor(QPalette::Base, QColor(QLatin1String(s.base)));
        // Alternate rows use the button colour of the skin.
        p.setColor(QPalette::AlternateBase, QColor(QLatin1String(s.button)));
        p.setColor(QPalette::Button, QColor(QLatin1String(s.button)));
        p.setColor(QPalette::WindowText, QColor(QLatin1String(s.text)));
        p.setColor(QPalette::Text, QColor(QLatin1String(s.text)));
        p.setColor(QPalette::ButtonText, QColor(QLatin1String(s.text)));
        p.setColor(QPalette::Highlight, QColor(QLatin1String(s.highlight)));
        // Highlighted text is white in all ten skins, whatever the highlight colour.
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::ToolTipBase, QColor(QLatin1String(s.base)));
        p.setColor(QPalette::ToolTipText, QColor(QLatin1String(s.text)));
        app->setPalette(p);
        app->setStyleSheet(styleSheetFor(s));
        return true;
    }
    // An unknown name: the toolkit's plain look.
    app->setPalette(app->style()->standardPalette());
    // The style is left as it was, so once any skin has been applied it stays Fusion.
    app->setStyleSheet(QString());
    return false;
}
