#pragma once
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// Chooses the chapter table the question editor works on.
class TfrmTestModifySelectChapter : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTestModifySelectChapter(QWidget *parent = nullptr);

    void LoadChapters(bool km4);
    void rbKm1Click();
    void rbKm4Click();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRadioButton *rbKm1, *rbKm4;
    QGroupBox *rgp;
    QVBoxLayout *FItemsLayout;
    QButtonGroup *FItems;
    QPushButton *btnOK;
};
