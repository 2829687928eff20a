#pragma once
#include "exam/ExamScoring.h"

#include <QWidget>

class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// The exam window: one simulated exam on the paper in its own 10-column
// answer card, with the 45-minute countdown, hand-in, scoring and the
// stored result.
class TfrmTesting : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmTesting(QWidget *parent = nullptr);

    // Loads the paper of the query (columns id and TableName) into the card
    // and shows question 1. A call while a load runs is ignored.
    void setStringGridContent(const QString &query);
    // Hands the paper in, once: scores it, stores one tb_score row and shows
    // the result.
    void SubmitPaper();
    // One tick of the countdown.
    void tmTimeoutTimer();
    void SetQuestionFontSize(int size);

    bool isLoading() const { return FLoading; }
    bool isSubmitted() const { return FIsSubmit; }
    int testCount() const { return FTestCount; }
    int currentIndex() const { return FIndex; }
    // The hidden card text of question n (empty outside the paper).
    QString cellText(int n) const;
    QTimer *timeoutTimer() const { return tmTimeout; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The answer card's columns and the size of the centred panel.
    static constexpr int kColumns = 10;
    static constexpr int kPanelWidth = 1000;
    static constexpr int kPanelHeight = 700;

    void buildView();
    void FormShow();
    void MoveFocus(int n);
    void GetCellText(int column, int row);
    void ShowTest();
    void MoveTest(bool forward);
    void AnswerTest(const QString &key);
    void SaveScore(const PaperScore &score);
    void ShowAnswerState();
    void ClearQuestion();
    bool FormKeyPress(int key);
    void btnSubmitClick();
    void imgTestClick();

    QWidget *pnlContainer;
    QGroupBox *grpExamRoom, *grp6, *grpQuestion, *grp5, *grp2, *grp3, *grp1;
    QLabel *lblExamNO, *img1, *lbl3, *lblRealName;
    QLabel *lblQuestion, *lblUserAnswerCaption, *lblUserAnswer, *lbl1;
    QPushButton *btnA, *btnB, *btnC, *btnD, *btnRight, *btnWrong, *btnSelectedOK;
    QTableWidget *sgShow, *sgHide;
    QLabel *lblTimeout, *lblMsg, *lblAnswerCaption, *lblAnswer, *lblScore;
    QPushButton *btnPre, *btnNext, *btnSubmit;
    PictureBox *imgTest;
    QTimer *tmTimeout;

    QString FSpecialID;
    int FTestCount = 0;
    QString FCellText;
    int FIndex = 0;
    QString FTestID, FAnswer, FUserAnswer, FUserScore;
    int FTestType = 0;
    bool FIsSubmit = false;
    bool FLoading = false;     // a paper load runs (it lets events through)
    bool FSubmitting = false;  // a hand-in runs
};
