#include "app/ufrmBigPic.h"
#include "app/PictureBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TfrmBigPic::TfrmBigPic(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBigPic"));
    setWindowTitle(QStringLiteral("图片原图"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    img1 = new PictureBox(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setAccessibleName(QStringLiteral("图片原图"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img1);
    connect(img1, &PictureBox::clicked, this, &QDialog::close);
}

void TfrmBigPic::ShowPicture(const QByteArray &bytes, const QString &name, int extraWidth, int extraHeight)
{
    if (!img1->SetPicture(bytes, name))
        return;
    const QSize s = img1->PictureSize();
    resize(s.width() + extraWidth, s.height() + extraHeight);
    show();
    raise();
}

void TfrmBigPic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // At the right edge of the screen, centred vertically, never larger than it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int w = std::min(width(), area.width());
    const int h = std::min(height(), area.height());
    resize(w, h);
    move(area.left() + area.width() - w, area.top() + (area.height() - h) / 2);
}

void TfrmBigPic::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
