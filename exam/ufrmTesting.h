#pragma once
#include "exam/ExamScoring.h"

#include <QDateTime>
#include <QUuid>
#include <QWidget>

class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class SchoolSession;

// The exam window: one simulated exam on the paper in its own 10-column
// answer card, with the 45-minute countdown, hand-in, scoring and the
// stored result.
class TfrmTesting : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmTesting(QWidget *parent = nullptr);

    // The vehicle group of the next paper: its points per answer, its
    // pictures and the group stored with the score. The exam keeps it while
    // the main window moves on to other groups.
    void SetGroup(int car);
    int group() const { return FCar; }
    // Loads the paper of the query (columns id and TableName) into the card
    // and shows question 1. A call while a load runs is ignored.
    void setStringGridContent(const QString &query);
    // Hands the paper in, once: scores it, stores one tb_score row and shows
    // the result. A result that could not be stored stays to be saved again.
    void SubmitPaper();
    // Stores a handed-in result whose first save failed; true once stored.
    bool SaveScoreAgain();
    // One tick of the countdown.
    void tmTimeoutTimer();
    void SetQuestionFontSize(int size);
    // The examinee shown, after a login during the exam.
    void ShowExaminee();

    // A paper is open and not handed in, or handed in with its result not
    // stored: leaving it asks first. Returns true when the paper may go.
    bool ConfirmLeave();
    bool isInProgress() const { return isVisible() && !FIsSubmit; }
    bool hasUnsavedScore() const { return FUnsaved; }
    // The result waits in the outbox for the school's server.
    bool isKeptForServer() const { return FKept; }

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The answer card's columns and the design size of the centred panel.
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
    bool SaveScore();
    bool SaveToSchool(SchoolSession &session);
    void ShowAnswerState();
    void ShowSaveState();
    void ClearQuestion();
    void SetTimeLeft(const QString &text);
    void SetUserAnswer(const QString &text);
    bool FormKeyPress(int key);
    void btnSubmitClick();
    void imgTestClick();

    QScrollArea *FScroll;
    QWidget *pnlContainer;
    QGroupBox *grpExamRoom, *grp6, *grpQuestion, *grp5, *grp2, *grp3, *grp1;
    QLabel *lblExamNO, *img1, *lbl3, *lblRealName;
    QScrollArea *FQuestionScroll;
    QLabel *lblQuestion, *lblUserAnswerCaption, *lblUserAnswer, *lbl1;
    QPushButton *btnA, *btnB, *btnC, *btnD, *btnRight, *btnWrong, *btnSelectedOK;
    QTableWidget *sgShow, *sgHide;
    QLabel *lblTimeout, *lblMsg, *lblAnswerCaption, *lblAnswer, *lblScore, *lblSaveMsg;
    QPushButton *btnPre, *btnNext, *btnSubmit, *btnSaveScore;
    PictureBox *imgTest;
    QTimer *tmTimeout;

    int FCar = 0;
    QString FSpecialID;
    int FTestCount = 0;
    QString FCellText;
    int FIndex = 0;
    QString FTestID, FAnswer, FUserAnswer, FUserScore;
    QString FTableName;  // chapter table of the question shown
    int FTestType = 0;
    bool FIsSubmit = false;
    bool FLoading = false;     // a paper load runs (it lets events through)
    bool FSubmitting = false;  // a hand-in runs
    // The handed-in result, kept until it is stored.
    bool FUnsaved = false;
    PaperScore FResult;
    QString FResultUserID;
    QDateTime FResultTime;
    QStringList FResultCells;  // the card at hand-in, for the answer record
    QUuid FResultKey;          // names the paper on the school's server
    bool FKept = false;        // waits in the outbox for the school's server
};
