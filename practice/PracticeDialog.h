#pragma once
#include <QDialog>

class QPushButton;
class QVBoxLayout;
struct PracticeRun;

// The frame the four practice selection dialogs share: the two start buttons
// at the bottom, Esc closes, a run closes the dialog.
class PracticeDialog : public QDialog
{
    Q_OBJECT
public:
    PracticeDialog(const QString &caption, const QString &name, QWidget *parent);
    void StartPractice(bool ordered);

protected:
    // The run the dialog's choice describes.
    virtual PracticeRun BuildRun(bool ordered) = 0;
    virtual void AfterStart() {}
    QVBoxLayout *body() const { return m_body; }
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_body;
    QPushButton *btnOrder, *btnRandom;
};

class QListWidget;
// Fills a check list with "Title（Total）" rows of a list query, unticked;
// each item keeps the row's id (when it has one) as its data.
void LoadCheckList(QListWidget *list, const QString &view, const QString &order);

// Starts a run in the main window: title line, card, suffix.
void StartRun(const PracticeRun &run);
// Runs the maintenance statements of the current group after a confirmation.
bool ResetGroupFlags(int kind, const QString &question);
