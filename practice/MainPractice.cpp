// The practice view of the main window: answer card, question display,
// answering, auto-advance and read-aloud.
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "practice/AnswerCard.h"
#include "practice/CardText.h"
#include "practice/SoundPlayer.h"
#include "users/LearnerRecord.h"
#include "users/SchoolCourier.h"
#include "settings/ufrmSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// How many cells are filled between two looks at pending events.
constexpr int kFillBatch = 64;

// The question of a card cell with its picture and chapter: the chapter
// table's own picture table, the chapter view of the group the card holds.
ResultTable QuestionRow(const QString &tableName, const QString &id, int cardCar, bool withPicture)
{
    // If either catalogue lookup fails, the result is empty, and callers see it as Eof.
    const ChapterTable *table = FindChapterTable(tableName);
    const CarEntry *car = FindCar(cardCar);
    if (!table || !car)
        return ResultTable();
    // The question joins its picture row by PicName through a left join, so a question without a
    // picture still comes back. With withPicture false, no blob is read. The inner select is then
    // joined to the group's chapter view on ChapterID, so a question whose chapter is not in that
    // view yields no row. Only the id is bound.
    return GetTable(QStringLiteral(" select * \r\n from ( \r\n select a.*, ") + (withPicture ? QStringLiteral("b.Pic") : QStringLiteral("null as Pic"))
                        + QStringLiteral(" \r\n from ") + table->table + QStringLiteral(" a left join ") + table->picTable
                        + QStringLiteral(" b \r\n") + QStringLiteral(" on a.PicName = b.PicName \r\n where a.id = ? \r\n")
                        + QStringLiteral("       ) c, ") + car->chapterView + QStringLiteral(" d \r\n")
                        + QStringLiteral(" where c.ChapterID = d.ID \r\n"),
                    kDataFile, {id.toLongLong()});
}

// Shows or hides a control only when that changes something: every change
// repaints and posts work to the event loop.
void setShown(QWidget *w, bool visible)
{
    // When isHidden equals the wanted visibility, the wanted state differs from the current one.
    if (w->isHidden() == visible)
        w->setVisible(visible);
}

}  // namespace

// ---- Answer card -------------------------------------------------------

void TfrmMain::setStringGridContent(const QString &query, const QVariantList &params, const QString &suffix)
{
    if (FLoading)
        return;  // a load already runs; a second one must not interleave
    FLoading = true;
    // The guard clears FLoading on every exit, including an SqlError from GetTable or the one
    // thrown at the end.
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FLoading};

    // The previous card's pending place is written under its own car before FCardCar changes
    // below.
    SavePlaceNow();
    QString sql = query;
    QVariantList values = params;
    // A blank query means the whole main view, ordered by chapter and then id. Any params passed
    // with it are dropped.
    if (sql.trimmed().isEmpty()) {
        sql = QStringLiteral(" select id, TableName ") + QStringLiteral(" from ") + MainView
            + QStringLiteral(" order by ChapterID asc, id asc ");
        values.clear();
    }
    ResultTable t = GetTable(sql, kDataFile, values);
    // From here on the card holds this run: its title describes it.
    ShowCartTitle();
    gbQuestion->setTitle(gbQuestion->title() + suffix);
    FCardCar = CurrentCar;
    FCardIsSequential = IsOrderPractice;
    FTestCount = t.RowCount();
    QString fillError;
    // FillCardGrids returns how many cells it filled. That count, not FTestCount, bounds the
    // resume below.
    FIndex = FillCardGrids(sgShow, sgHide, t, kFillBatch, &fillError);

    const QString key = AppSettings::LastTestIdKey(FCardCar);
    // Only a sequential run offers to resume, and only past question 10. For example, a saved 250
    // with 180 questions filled moves to question 180.
    const int saved = FCardIsSequential ? AppSettings::ReadInt(key) : 0;
    if (FIndex > 0 && saved > 10
        && ShowConfirm(QStringLiteral("上次【顺序练习】到第 ") + QString::number(saved) + QStringLiteral(" 题，\r\r")
                       + QStringLiteral("是否继续上次的练习进度？"))) {
        // A position beyond the list now loaded resumes at its last question.
        // The saved place stays until the next answer moves it on.
        MoveFocus(std::max(1, std::min(saved, FIndex)));
    } else {
        MoveFocus(1);
    }
    // MoveFocus only selects the cell. Reading it back sets FIndex, FTestID and the answer fields
    // that ShowTest needs.
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    if (FIndex == 0)
        ClearQuestion(QStringLiteral("没有可练习的试题：本次练习选中的范围里没有题目。"));
    else
        ShowTest();
    // The fill error is raised only after the card and question show what was filled, so a partial
    // card stays usable.
    if (!fillError.isEmpty())
        throw SqlError(fillError);
}

void TfrmMain::MoveFocus(int n)
{
    SelectCardCell(sgShow, sgHide, n);
}

void TfrmMain::GetCellText(int column, int row)
{
    FCellText = CardCellText(sgHide, column, row);
    // An empty cell leaves the previous question's fields as they were, so callers test FCellText
    // rather than those fields.
    if (FCellText.isEmpty())
        return;
    const CardCell c = ParseCardCell(FCellText);
    FIndex = c.number;
    FTestID = c.id;
    FUserAnswer = c.answer;
    FUserScore = c.state;
    CurrentTableName = c.table;
}

void TfrmMain::SaveLastTestID()
{
    // Only a group's own sequential list moves that group's place.
    if (!FCardIsSequential)
        return;
    // Each answer overwrites the pending place. The one-second single-shot timer writes it when it
    // fires, so a burst of answers causes one settings write.
    FPlaceToSave = FIndex;
    FPlaceCar = FCardCar;
    // A running timer is not restarted, so steady answering cannot keep postponing the write.
    if (!tmSavePlace->isActive())
        tmSavePlace->start();
}

void TfrmMain::SavePlaceNow()
{
    if (tmSavePlace)
        tmSavePlace->stop();
    // A value of -1 marks nothing pending. Resetting to -1 after the write keeps a later call from
    // writing the same place again.
    if (FPlaceToSave < 0)
        return;
    AppSettings::WriteInt(AppSettings::LastTestIdKey(FPlaceCar), FPlaceToSave);
    FPlaceToSave = -1;
}

// ---- Showing and answering ----------------------------------------------

void TfrmMain::ClearQuestion(const QString &message)
{
    FCellText.clear();
    FTestID.clear();
    FUserAnswer.clear();
    FUserScore.clear();
    FSpecialID.clear();
    FAnswer.clear();
    // FTestType 0 makes AnswerTest and the favourite switch ignore input until a question is
    // shown.
    FTestType = 0;
    lblQuestion->setText(message);
    gbAnswerArea->setTitle(QString());
    for (QWidget *w : std::initializer_list<QWidget *>{btnA, btnB, btnC, btnD, btnRight, btnWrong, imgRight, imgWrong})
        w->hide();
    for (QPushButton *b : {btnSelectedOK, btnSetWrong, btnShowAnswer, btnPre, btnNext})
        b->setEnabled(false);
    setAnswerTexts(QString(), QString());
    btnShowAnswer->setText(QStringLiteral("显试题分析"));
    setAnalysisVisible(false);
    FAnalysis.clear();
    memAnalysis->clear();
    imgTest->Clear();
    imgTest->hide();
    btnFavourite->setEnabled(false);
    showFavourite(false);
    reserveQuestionRoom();
}

void TfrmMain::ShowTest()
{
    if (FCellText.trimmed().isEmpty())
        return;
    ResultTable t = QuestionRow(CurrentTableName, FTestID, FCardCar, true);
    // A cell whose question is not in the card's chapter view leaves the previous display as it
    // was.
    if (t.Eof())
        return;

    // A focused answer button that this question hides hands the focus to
    // the buttons this question shows.
    QWidget *focused = QApplication::focusWidget();
    const QList<QWidget *> answerButtons{btnA, btnB, btnC, btnD, btnRight, btnWrong};
    btnSelectedOK->setEnabled(false);
    for (QPushButton *b : {btnShowAnswer, btnPre, btnNext})
        b->setEnabled(true);
    // The analysis stays open from one question to the next while the button's text says it is
    // open.
    setAnalysisVisible(btnShowAnswer->text() == QStringLiteral("隐试题分析"));

    FSpecialID = t.FieldAsString(QStringLiteral("SpecialID"));
    FAnswer = t.FieldAsString(QStringLiteral("Answer"));
    // The same text goes to the label and to read-aloud. The label only turns carriage returns
    // into line feeds.
    const QString text = QuestionText(FIndex, t.FieldAsString(QStringLiteral("Question")), FSpecialID,
                                      t.FieldAsString(QStringLiteral("OptionA")), t.FieldAsString(QStringLiteral("OptionB")),
                                      t.FieldAsString(QStringLiteral("OptionC")), t.FieldAsString(QStringLiteral("OptionD")));
    lblQuestion->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (Config.ReadTest)
        ReadTest(text);

    QString caption = QStringLiteral("【章节: ") + t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("】");
    const QString wrongTimes = t.FieldAsString(QStringLiteral("WrongTimes")).trimmed();
    // A count of 0, or an empty field, adds nothing to the caption.
    if (wrongTimes != QLatin1String("0") && !wrongTimes.isEmpty())
        caption += QStringLiteral("   【本题已做错 ") + wrongTimes + QStringLiteral(" 次】");
    gbAnswerArea->setTitle(caption);

    // Kinds 1 and 2 show the four letters, and kind 2 also enables confirm. Kind 3 shows right and
    // wrong. Kind 0 shows no answer button.
    FTestType = QuestionKind(FSpecialID);
    const bool choice = FTestType == 1 || FTestType == 2;
    for (QPushButton *b : {btnA, btnB, btnC, btnD})
        setShown(b, choice);
    setShown(btnRight, FTestType == 3);
    setShown(btnWrong, FTestType == 3);
    btnSelectedOK->setEnabled(FTestType == 2);
    // Focus moves only when it sat on an answer button this question just hid. It goes to the
    // right button for kind 3 and to A otherwise.
    if (answerButtons.contains(focused) && !focused->isVisible())
        (FTestType == 3 ? btnRight : btnA)->setFocus(Qt::OtherFocusReason);

    const QString picName = t.FieldAsString(QStringLiteral("PicName"));
    // The test is a substring match on the lower-cased name. A jpg stretches, a gif keeps the
    // box's own scaling, and any other name clears the box.
    if (picName.toLower().contains(QLatin1String("jpg"))) {
        imgTest->setStretch(true);
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
    } else if (picName.toLower().contains(QLatin1String("gif"))) {
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
    } else {
        imgTest->Clear();
    }
    setShown(imgTest, imgTest->HasPicture());
    reserveQuestionRoom();

    setAnswerTexts(FUserAnswer, FAnswer);
    const bool memorise = memorising();
    // The marks show only for an answer already stored in the cell, and never in memorise mode.
    setShown(imgRight, !memorise && !FUserAnswer.isEmpty() && FUserAnswer == FAnswer);
    setShown(imgWrong, !memorise && !FUserAnswer.isEmpty() && FUserAnswer != FAnswer);
    FAnalysis = QStringLiteral("【试题分析】\n") + t.FieldAsString(QStringLiteral("Analysis"));
    if (memorise) {
        // The answer and the analysis come with the question; nothing is judged.
        btnSelectedOK->setEnabled(false);
        btnShowAnswer->setText(QStringLiteral("隐试题分析"));
        setAnalysisVisible(true);
    }
    fillAnalysis();
    const QString isWrong = t.FieldAsString(QStringLiteral("isWrong")).trimmed();
    // Set-wrong is enabled only while the question is not flagged; an empty flag counts as not
    // flagged.
    btnSetWrong->setEnabled(isWrong == QLatin1String("0") || isWrong.isEmpty());
    ShowFavouriteState();
    // The zero-interval single-shot timer runs the prefetch after pending events, once this
    // question is on screen.
    tmPrefetch->start();
}

void TfrmMain::prefetchNextPicture()
{
    // With fewer than two questions the next one is this one, so there is nothing to prefetch.
    if (FCellText.isEmpty() || FTestCount < 2)
        return;
    // This wraps the same way MoveTest does: after the last question comes 1. Cells sit 20 to a
    // row, so question 45 is column 4, row 2.
    const int next = FIndex >= FTestCount ? 1 : FIndex + 1;
    const CardCell c = ParseCardCell(CardCellText(sgHide, (next - 1) % 20, (next - 1) / 20));
    if (c.id.isEmpty())
        return;
    ResultTable t = QuestionRow(c.table, c.id, FCardCar, true);
    if (!t.Eof())
        PictureBox::Predecode(t.FieldAsBlob(QStringLiteral("Pic")), t.FieldAsString(QStringLiteral("PicName")), imgTest->size());
}

void TfrmMain::setAnalysisVisible(bool visible)
{
    setShown(lblAnswer, visible);
    showAnalysisMemo(visible);
}

void TfrmMain::showAnalysisMemo(bool visible)
{
    setShown(memAnalysis, visible);
    if (visible) {
        memAnalysis->raise();
        fillAnalysis();
    }
}

void TfrmMain::fillAnalysis()
{
    // The memo is filled when it shows: most questions are answered without it.
    if (memAnalysis->isHidden() || memAnalysis->toPlainText() == FAnalysis)
        return;
    memAnalysis->setPlainText(FAnalysis);
    // A new text starts at its top rather than where the previous one was scrolled.
    memAnalysis->verticalScrollBar()->setValue(0);
}

void TfrmMain::MoveTest(bool forward)
{
    // With no current cell, either direction starts at question 1.
    if (FCellText.isEmpty()) {
        if (FTestCount == 0)
            return;  // an empty run has nothing to move to
        MoveFocus(1);
    } else {
        if (forward)
            FIndex = FIndex >= FTestCount ? 1 : FIndex + 1;
        else if (FIndex > 1)
            --FIndex;
        MoveFocus(FIndex);
    }
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
}

void TfrmMain::AnswerTest(const QString &key)
{
    // Nothing to judge without a question, or for a question without a kind.
    if (FCellText.trimmed().isEmpty() || FTestType == 0)
        return;
    if (memorising()) {
        // Learning by heart: an answer key moves on, nothing is judged or recorded.
        btnShowAnswer->setText(QStringLiteral("显试题分析"));
        MoveTest(true);
        return;
    }
    // The place moves on even for a multiple-choice letter that is not confirmed yet.
    SaveLastTestID();
    const int kind = FTestType;
    // For kind 2, each letter toggles that letter in the shown selection, and OK judges it. Other
    // kinds judge the key itself.
    const QString selection = kind == 2 ? ToggleChoice(lblUserAnswer->text(), key) : key;
    setAnswerTexts(selection, FAnswer);
    if (kind != 2 || key == QLatin1String("OK")) {
        const bool right = selection == FAnswer;
        setShown(imgRight, right);
        setShown(imgWrong, !right);
    }
    if (kind == 2 && key != QLatin1String("OK"))
        return;

    const bool right = selection == FAnswer;
    // The id and table are copied before MoveTest below changes FTestID and CurrentTableName. The
    // recording lambda reads these copies.
    const QString id = FTestID;
    const QString table = CurrentTableName;
    if (right) {
        setAnalysisVisible(false);
        btnShowAnswer->setText(QStringLiteral("显试题分析"));
    } else {
        // On a wrong answer, the answer label and the memo open as the settings say. The button's
        // final text follows AutoAnalysis, which is set last.
        setShown(lblAnswer, Config.AutoAnswer);
        btnShowAnswer->setText(Config.AutoAnswer ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
        showAnalysisMemo(Config.AutoAnalysis);
        btnShowAnswer->setText(Config.AutoAnalysis ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
        btnSetWrong->setEnabled(false);
    }
    // The answer is recorded in the card even when a flag update fails.
    const QString cell = ReplaceCardAnswer(FCellText, FUserAnswer, FUserScore, selection,
                                           right ? QStringLiteral("1") : QStringLiteral("0"));
    // Both grids get the new cell. FCellText follows, so a second answer to this question replaces
    // this one.
    WriteCurrentCell(sgShow, sgHide, cell);
    FCellText = cell;
    playAnswerSound(right);
    // The flag updates and the practice record share one transaction. Commit is reached only when
    // every call before it has returned.
    RunAction([&] {
        // The flag updates of one answer land together.
        Database::Transaction tx(GetAppFile(kDataFile));
        if (right) {
            SetDidFlag(id, table);
            if (FIsAutoSetIsWrongFalse)
                ClearWrongFlag(id, table);
        } else {
            SetWrongFlag(id, table);
            AddWrongTimes(id, table);
        }
        // A school server that is away keeps the answer here for later.
        if (schoolCourier)
            schoolCourier->RecordPractice(CurrentUserID, table, id, selection, right, QDateTime::currentDateTime());
        else
            RecordPracticeAnswer(CurrentUserID, table, id, selection, right, QDateTime::currentDateTime());
        tx.Commit();
    });
    // The move happens only after a right answer. The read below then picks up whichever cell is
    // now current.
    if (right && Config.AutoNext)
        MoveTest(true);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
}

void TfrmMain::playAnswerSound(bool right)
{
    if (FSound)
        FSound->Play(SoundPlayer::ClipFor(Config.Sound, right));
}

void TfrmMain::ReadTest(const QString &text)
{
    SpeechService &speech = Speech();
    QString spoken = text;
    spoken.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // If either speech call reports failure, the settings form, when it exists, is told.
    if (speech.Speak(QString()) && speech.Speak(spoken))
        return;
    if (frmSetting)
        frmSetting->SpeechFailed();
}

void TfrmMain::btnAClick()
{
    // Every letter and right/wrong button is connected to this slot, and the button's caption is
    // the answer key.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (button)
        RunAction([&] { AnswerTest(button->text()); });
}

void TfrmMain::btnSelectedOKClick()
{
    RunAction([this] { AnswerTest(QStringLiteral("OK")); });
}

void TfrmMain::btnPreClick()
{
    // Moving closes the analysis and resets the button before the next question shows.
    btnShowAnswer->setText(QStringLiteral("显试题分析"));
    setAnalysisVisible(false);
    RunAction([this] { MoveTest(false); });
}

void TfrmMain::btnNextClick()
{
    btnShowAnswer->setText(QStringLiteral("显试题分析"));
    setAnalysisVisible(false);
    RunAction([this] { MoveTest(true); });
}

void TfrmMain::btnSetWrongClick()
{
    if (FCellText.trimmed().isEmpty())
        return;
    // Only the flag is set here; the card cell and the wrong count stay as they are.
    RunAction([this] { SetWrongFlag(FTestID, CurrentTableName); });
    btnSetWrong->setEnabled(false);
}

void TfrmMain::ShowFavouriteState()
{
    if (!btnFavourite)
        return;
    const bool question = !FCellText.trimmed().isEmpty() && FTestType != 0;
    // Favourites need both a question with a kind and a logged-in user. The state comes from the
    // school server when there is one, and from the local record otherwise.
    btnFavourite->setEnabled(question && !CurrentUserID.isEmpty());
    showFavourite(btnFavourite->isEnabled()
                  && (schoolCourier ? schoolCourier->IsFavourite(CurrentUserID, CurrentTableName, FTestID)
                                    : IsFavouriteQuestion(CurrentUserID, CurrentTableName, FTestID)));
}

void TfrmMain::btnFavouriteClick()
{
    // The switch shows what the record holds: a failed write leaves it as it was.
    const bool was = !btnFavourite->isChecked();
    // The click has already flipped the check, so its negation is the state before the click,
    // shown until the record answers.
    showFavourite(was);
    if (FCellText.trimmed().isEmpty())
        return;
    RunAction([&] {
        // The server call is told the previous state, while the local call toggles by itself.
        // Either one returns the state to show.
        showFavourite(schoolCourier ? schoolCourier->ToggleFavourite(CurrentUserID, CurrentTableName, FTestID, was)
                                    : ToggleFavouriteQuestion(CurrentUserID, CurrentTableName, FTestID, QDateTime::currentDateTime()));
    });
}

void TfrmMain::btnShowAnswerClick()
{
    // The button's text doubles as the analysis's open or closed state.
    const bool show = btnShowAnswer->text() == QStringLiteral("显试题分析");
    setAnalysisVisible(show);
    btnShowAnswer->setText(show ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
}

void TfrmMain::imgTestClick()
{
    if (!imgTest->HasPicture() || !frmBigPic)
        return;
    frmBigPic->ShowPicture(imgTest->PictureBytes(), imgTest->PictureName(), 0, 30);
}

bool TfrmMain::memorising() const
{
    // Memorise mode is the last item of the auto-advance list.
    return cbAutoNext->currentIndex() == cbAutoNext->count() - 1;
}

void TfrmMain::cbAutoNextChange()
{
    const int i = cbAutoNext->currentIndex();
    // Entering or leaving memorise mode shows the question afresh.
    const bool memorise = memorising();
    if (memorise != FMemorising) {
        FMemorising = memorise;
        btnShowAnswer->setText(QStringLiteral("显试题分析"));
        setAnalysisVisible(false);
        RunAction([this] { ShowTest(); });
    }
    // Index 0 is learning mode without a countdown. Index i counts i + 2 seconds, so index 1 shows
    // 3.
    if (i >= 1 && !memorise) {
        lblAutoNext->setText(QString::number(i + 2));
        lblAutoNext->show();
        tmAutoNext->start();
    } else {
        tmAutoNext->stop();
        lblAutoNext->hide();
    }
}

void TfrmMain::tmAutoNextTimer()
{
    // Each second lowers the shown count. From 3 it shows 2, 1 and 0, and the tick after 0 moves
    // on and restarts from the selected seconds.
    const int left = lblAutoNext->text().toInt() - 1;
    if (left == -1) {
        RunAction([this] { MoveTest(true); });
        lblAutoNext->setText(QString::number(cbAutoNext->currentIndex() + 2));
    } else {
        lblAutoNext->setText(QString::number(left));
    }
}

bool TfrmMain::FormKeyPress(int key, const QString &)
{
    switch (key) {
    case Qt::Key_Left:
        btnPreClick();
        return true;
    case Qt::Key_Right:
        btnNextClick();
        return true;
    default:
        break;
    }
    // Other keys become an answer only where AnswerForKey maps them for the current kind. An
    // unmapped key is passed on as unused.
    const QString answer = AnswerForKey(key, FTestType);
    if (answer.isEmpty())
        return false;
    RunAction([&] { AnswerTest(answer); });
    return true;
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The card's columns follow the card's own width, after the layout has settled.
    if (watched == sgShow && event->type() == QEvent::Resize)
        spreadCardColumns();
    // The picture keeps its place as the question area moves and resizes.
    if (watched == pnlQuestion && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placePicture();
    // The window sees keys before its controls.
    if (const int key = PreviewedKey(this, watched, event); key && FormKeyPress(key, QString()))
        return true;
    // A key used by FormKeyPress is stopped above. Every other event goes on to its widget as
    // usual.
    return QMainWindow::eventFilter(watched, event);
}
