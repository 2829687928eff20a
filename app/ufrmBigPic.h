#pragma once
#include <QDialog>

class QLabel;
class PictureBox;

// The full-size picture window: one picture, unstretched.
class TfrmBigPic : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBigPic(QWidget *parent = nullptr);
    // Shows the picture's bytes (JPEG or GIF by name), the window sized to
    // the picture's width plus extraWidth and height plus extraHeight.
    void ShowPicture(const QByteArray &bytes, const QString &name, int extraWidth, int extraHeight);
    PictureBox *picture() const { return img1; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PictureBox *img1;
};
