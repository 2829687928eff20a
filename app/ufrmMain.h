#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QVariantList>

class NavBar;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class PictureBox;
class SoundPlayer;

// The main window: navigation bar on the left, the practice view on the
// right (title line, question, picture, answer area and answer card).
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Shell.
    void ShowCartTitle();
    void LoadDefaultUser();
    void SetUserCaption(const QString &name);
    // The favourite switch for the question shown and the current examinee.
    void ShowFavouriteState();
    NavBar *navBar() const { return sfrmbr1; }
    QMenu *quickMenu() const { return pmQuickMenu; }
    QWidget *sfrmbr1Items0CreateFrame(int tag, QWidget *parent);
    void tmClearMemoryTimer();
    int clearMemoryCounter() const { return FClearMemoryCounter; }
    int trimCount() const { return FTrimCount; }

    // Answer card. A run's title suffix follows the group's title line once
    // the card holds the run.
    void setStringGridContent(const QString &query, const QVariantList &params = {}, const QString &suffix = QString());
    void MoveFocus(int n);
    void GetCellText(int column, int row);
    // Records the current number as the sequential place of the card's group
    // when the card holds that group's sequential list. The settings file is
    // written at most once a second (a write waits for the disk), and at
    // once before another list is loaded and when the window closes.
    void SaveLastTestID();
    void SavePlaceNow();
    // Question display and answering.
    void ShowTest();
    void MoveTest(bool forward);
    void AnswerTest(const QString &key);
    void ReadTest(const QString &text);
    void SetQuestionFontSize(int size);
    void cbAutoNextChange();
    // 背题模式: the mode combo's last item.
    bool memorising() const;
    void tmAutoNextTimer();
    void setAutoWrongClear(bool on) { FIsAutoSetIsWrongFalse = on; }
    bool autoWrongClear() const { return FIsAutoSetIsWrongFalse; }
    QGroupBox *questionBox() const { return gbQuestion; }
    SoundPlayer *soundPlayer() const { return FSound; }
    // Plays the answer sounds through player from now on; the window owns it.
    void setSoundPlayer(SoundPlayer *player);

    // Read by tests and the practice dialogs.
    int testCount() const { return FTestCount; }
    int currentIndex() const { return FIndex; }
    QString cellText() const { return FCellText; }
    QString testId() const { return FTestID; }
    int testType() const { return FTestType; }
    // The group whose list the card holds, and whether it is that group's
    // sequential list (the only list that saves the sequential place).
    int cardCar() const { return FCardCar; }
    bool cardIsSequential() const { return FCardIsSequential; }
    PictureBox *pictureBox() const { return imgTest; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void fitToScreen();
    void buildPracticeView(QWidget *host);
    void buildAnswerArea();
    void ClearQuestion(const QString &message);
    void setAnswerTexts(const QString &userAnswer, const QString &answer);
    void placePicture();
    void reserveQuestionRoom();
    void prefetchNextPicture();
    void btnAClick();
    void btnSelectedOKClick();
    void btnPreClick();
    void btnNextClick();
    void btnSetWrongClick();
    void btnShowAnswerClick();
    void btnFavouriteClick();
    void showFavourite(bool on);
    void imgTestClick();
    bool FormKeyPress(int key, const QString &text);
    void setAnalysisVisible(bool visible);
    void showAnalysisMemo(bool visible);
    void fillAnalysis();
    void spreadCardColumns();
    void playAnswerSound(bool right);

    // Shell controls.
    NavBar *sfrmbr1 = nullptr;
    QWidget *pnlMain = nullptr;  // everything under the caption; scrolls on small screens
    QGroupBox *gbQuestion = nullptr;
    QMenu *pmQuickMenu = nullptr;
    QTimer *tmClearMemory = nullptr;
    int FClearMemoryCounter = 5;
    int FTrimCount = 0;
    bool FShown = false;

    // Practice view.
    QLabel *lblQuestion = nullptr;
    QWidget *pnlQuestion = nullptr;
    PictureBox *imgTest = nullptr;  // floats over the window; see placePicture
    QGroupBox *gbAnswerArea = nullptr;
    QPushButton *btnA = nullptr, *btnB = nullptr, *btnC = nullptr, *btnD = nullptr;
    QPushButton *btnRight = nullptr, *btnWrong = nullptr, *btnSelectedOK = nullptr;
    QPushButton *btnSetWrong = nullptr, *btnShowAnswer = nullptr, *btnPre = nullptr, *btnNext = nullptr;
    QLabel *imgRight = nullptr, *imgWrong = nullptr;
    QToolButton *btnFavourite = nullptr;  // 收藏本题, the current examinee's
    QLabel *lbl1 = nullptr, *lblUserAnswer = nullptr, *lbl2 = nullptr, *lblAnswer = nullptr;
    QComboBox *cbAutoNext = nullptr;
    QLabel *lblAutoNext = nullptr;
    QToolButton *btnUser = nullptr;
    QTableWidget *sgShow = nullptr;
    QTableWidget *sgHide = nullptr;
    QTextEdit *memAnalysis = nullptr;
    QTimer *tmAutoNext = nullptr;
    QTimer *tmPrefetch = nullptr;
    QTimer *tmSavePlace = nullptr;
    SoundPlayer *FSound = nullptr;

    // The card and the current question.
    int FTestCount = 0;
    int FIndex = 0;
    QString FCellText, FTestID, FUserAnswer, FUserScore;
    QString FSpecialID, FAnswer;
    QString FAnalysis;  // the analysis memo's text for the question shown
    int FTestType = 0;
    bool FIsAutoSetIsWrongFalse = false;
    bool FLoading = false;
    bool FMemorising = false;  // the mode combo was last at 背题模式
    int FCardCar = 0;
    bool FCardIsSequential = false;
    int FPlaceToSave = -1;  // a sequential place not yet written
    int FPlaceCar = 0;
};
