#include "bank/ufrmTestModify.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "bank/AnswerFit.h"
#include "bank/BankRights.h"
#include "AHelper/PictureFile.h"
#include "bank/WindowFit.h"
#include "bank/ufrmTestModifySelectChapter.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const char *const kSpecialCaptions[18] = {"A.文字题", "B.图片题", "C.单选题", "D.多选题", "E.判断题", "F.选对的题",
                                          "G.选错的题", "H.手势题", "I.信号灯", "J.罚款题", "K.距离题", "L.速度题",
                                          "M.记分题", "N.时间题", "O.标志题", "P.酒驾题", "Q.动画题", "R.灯光题"};
// Topics the user cannot toggle; their state is still written back.
const QString kReadOnlyTopics = QStringLiteral("ABCDEFGQ");
// The order of the boxes in their group, which is the order SpecialID is written in.
const QString kSpecialWriteOrder = QStringLiteral("OQMNPLKJIHBGFEDCAR");

qint64 toInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("“%1”不是有效的整数").arg(text).toStdString());
    return value;
}

QGroupBox *memoGroup(const QString &caption, const char *name, QPlainTextEdit **memo, QWidget *parent)
{
    auto *group = new QGroupBox(caption, parent);
    *memo = new QPlainTextEdit(group);
    (*memo)->setObjectName(QLatin1String(name));
    (*memo)->setAccessibleName(caption);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(*memo);
    return group;
}

void untickRadio(QRadioButton *button)
{
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

bool sameTexts(const QuestionTexts &a, const QuestionTexts &b)
{
    return a.special == b.special && a.question == b.question && a.optionA == b.optionA && a.optionB == b.optionB
        && a.optionC == b.optionC && a.optionD == b.optionD && a.answer == b.answer && a.analysis == b.analysis;
}

}  // namespace

TfrmTestModify::TfrmTestModify(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTestModify"));
    setWindowTitle(QStringLiteral("修改试题"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(984, 712);
    setWindowState(Qt::WindowMaximized);

    // The form scrolls on a small screen; the buttons stay in view below it.
    auto *layout = new QVBoxLayout(ScrollingContent(this));
    layout->addLayout(buildHead());
    layout->addWidget(memoGroup(QStringLiteral("试题提问"), "mmoQuestion", &mmoQuestion, this), 2);
    layout->addWidget(memoGroup(QStringLiteral("试题分析"), "mmoAnalysis", &mmoAnalysis, this), 2);
    buildAnswers();
    layout->addWidget(grpAnswers);
    buildSpecials();
    auto *specialRow = new QHBoxLayout;
    specialRow->addWidget(grpSpecial, 1);
    specialRow->addWidget(grpPic);
    layout->addLayout(specialRow);

    grpMsg = new QGroupBox(QStringLiteral("操作提示:"), this);
    grpMsg->setObjectName(QStringLiteral("grpMsg"));
    btnModify = new QPushButton(QStringLiteral("修  改"), grpMsg);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->setDefault(true);
    btnModify->setEnabled(false);
    btnPrev = new QPushButton(QStringLiteral("上一题"), grpMsg);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnPrev->setAutoDefault(false);
    btnPrev->setEnabled(false);
    btnNext = new QPushButton(QStringLiteral("下一题"), grpMsg);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setAutoDefault(false);
    btnNext->setEnabled(false);
    auto *msgLayout = new QHBoxLayout(grpMsg);
    msgLayout->addStretch(1);
    msgLayout->addWidget(btnModify);
    msgLayout->addWidget(btnPrev);
    msgLayout->addWidget(btnNext);
    AddBelowContent(this, grpMsg);
    connect(btnModify, &QPushButton::clicked, this, &TfrmTestModify::btnModifyClick);
    connect(btnPrev, &QPushButton::clicked, this, [this] { RunAction([this] { btnPrevClick(); }); });
    connect(btnNext, &QPushButton::clicked, this, [this] { RunAction([this] { btnNextClick(); }); });

    tmrCleanMsg = new QTimer(this);
    tmrCleanMsg->setObjectName(QStringLiteral("tmrCleanMsg"));
    tmrCleanMsg->setInterval(1000);
    connect(tmrCleanMsg, &QTimer::timeout, this, &TfrmTestModify::tmrCleanMsgTimer);
    tmrCleanMsg->start();
    FPicFilter = QStringLiteral("GIF Image (*.gif);;JPEG Image File (*.jpg)");
}

QHBoxLayout *TfrmTestModify::buildHead()
{
    auto *head = new QHBoxLayout;
    auto *lblID = new QLabel(QStringLiteral("题号:"), this);
    edtTestID = new QLineEdit(QStringLiteral("1"), this);
    edtTestID->setObjectName(QStringLiteral("edtTestID"));
    edtTestID->setAccessibleName(QStringLiteral("题号"));
    edtTestID->setAlignment(Qt::AlignCenter);
    edtTestID->setMaximumWidth(80);
    edtTestID->setEnabled(false);
    // Keys are filtered as typed; the validator also keeps pasted text to digits.
    edtTestID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtTestID));
    edtTestID->installEventFilter(this);
    lblID->setBuddy(edtTestID);
    connect(edtTestID, &QLineEdit::textChanged, this, &TfrmTestModify::edtTestIDChange);
    lblTotal = new QLabel(QStringLiteral("100"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblChapter = new QLabel(QStringLiteral("当前章节: （未选择）"), this);
    lblChapter->setObjectName(QStringLiteral("lblChapter"));
    chkAutoNext = new QCheckBox(QStringLiteral("修改成功显示下一题"), this);
    chkAutoNext->setObjectName(QStringLiteral("chkAutoNext"));
    btnSelectChapter = new QPushButton(QStringLiteral("选择修改章节"), this);
    btnSelectChapter->setObjectName(QStringLiteral("btnSelectChapter"));
    btnSelectChapter->setAutoDefault(false);
    connect(btnSelectChapter, &QPushButton::clicked, this, &TfrmTestModify::btnSelectChapterClick);
    head->addWidget(lblID);
    head->addWidget(edtTestID);
    head->addWidget(new QLabel(QStringLiteral("/"), this));
    head->addWidget(lblTotal);
    head->addSpacing(20);
    head->addWidget(lblChapter, 1);
    head->addWidget(chkAutoNext);
    head->addWidget(btnSelectChapter);
    return head;
}

void TfrmTestModify::buildAnswers()
{
    grpAnswers = new QGroupBox(QStringLiteral("答案选项"), this);
    auto *grid = new QGridLayout(grpAnswers);
    QLineEdit **edits[] = {&edOptionA, &edOptionB, &edOptionC, &edOptionD};
    QCheckBox **boxes[] = {&cbOptionA, &cbOptionB, &cbOptionC, &cbOptionD};
    for (int i = 0; i < 4; ++i) {
        const QString letter(QLatin1Char(char('A' + i)));
        *boxes[i] = new QCheckBox(letter, grpAnswers);
        (*boxes[i])->setObjectName(QStringLiteral("cbOption") + letter);
        *edits[i] = new QLineEdit(grpAnswers);
        (*edits[i])->setObjectName(QStringLiteral("edOption") + letter);
        (*edits[i])->setAccessibleName(QStringLiteral("选项") + letter);
        grid->addWidget(*boxes[i], i / 2, (i % 2) * 2);
        grid->addWidget(*edits[i], i / 2, (i % 2) * 2 + 1);
    }
    rbtnRight = new QRadioButton(QStringLiteral("对"), grpAnswers);
    rbtnRight->setObjectName(QStringLiteral("rbtnRight"));
    rbtnWrong = new QRadioButton(QStringLiteral("错"), grpAnswers);
    rbtnWrong->setObjectName(QStringLiteral("rbtnWrong"));
    grid->addWidget(rbtnRight, 0, 4);
    grid->addWidget(rbtnWrong, 1, 4);
}

void TfrmTestModify::buildSpecials()
{
    grpSpecial = new QGroupBox(QStringLiteral("专项分类"), this);
    auto *grid = new QGridLayout(grpSpecial);
    QWidget *previous = nullptr;
    for (int i = 0; i < 18; ++i) {
        const QChar letter = QLatin1Char(char('A' + i));
        auto *box = new QCheckBox(QString::fromUtf8(kSpecialCaptions[i]), grpSpecial);
        box->setObjectName(QStringLiteral("cbSpecial") + letter);
        if (kReadOnlyTopics.contains(letter)) {
            // Shown and saved, but not toggled by the user (see eventFilter).
            box->setFocusPolicy(Qt::NoFocus);
            box->installEventFilter(this);
            FReadOnlyBoxes << box;
        }
        grid->addWidget(box, i % 4, i / 4);  // five columns of four
        if (previous)
            setTabOrder(previous, box);
        previous = box;
        FSpecialBoxes << box;
    }

    grpPic = new QGroupBox(QStringLiteral(" 单击查看大图，右键更换图片"), this);
    chkModifyPic = new QCheckBox(QStringLiteral("修改图片"), grpPic);
    chkModifyPic->setObjectName(QStringLiteral("chkModifyPic"));
    chkModifyPic->setAccessibleName(QStringLiteral("修改图片"));
    imgTest = new PictureBox(grpPic);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setAccessibleName(QStringLiteral("试题图片"));
    imgTest->setFixedSize(200, 130);
    imgTest->setStretch(true);
    imgTest->setContextMenuPolicy(Qt::CustomContextMenu);
    popPic = new QMenu(this);
    QAction *mniChangePic = popPic->addAction(QStringLiteral("更换图片"));
    mniChangePic->setObjectName(QStringLiteral("mniChangePic"));
    connect(mniChangePic, &QAction::triggered, this, &TfrmTestModify::mniChangePicClick);
    connect(imgTest, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popPic->popup(imgTest->mapToGlobal(pos)); });
    connect(imgTest, &PictureBox::clicked, this, &TfrmTestModify::imgTestClick);
    // The caption on one line above the picture.
    auto *picLayout = new QVBoxLayout(grpPic);
    picLayout->addWidget(chkModifyPic);
    picLayout->addWidget(imgTest);
}

void TfrmTestModify::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToScreen(this);
}

void TfrmTestModify::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmTestModify::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTestID && event->type() == QEvent::KeyPress)
        return edtTestIDKeyPress(static_cast<QKeyEvent *>(event));
    if (FReadOnlyBoxes.contains(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmTestModify::edtTestIDKeyPress(QKeyEvent *event)
{
    // Character keys other than the digits and backspace are discarded;
    // keys without a character (arrows, Delete) edit as usual. Enter goes to
    // the typed number and never saves; Esc still closes the dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (edtTestID->text().trimmed() != FShownID && mayLeaveQuestion())
            ShowTest();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

void TfrmTestModify::setMessage(const QString &text)
{
    grpMsg->setTitle(text);
}

bool TfrmTestModify::ChapterChosen(const ChapterTable &chapter, const QString &title, const QString &total)
{
    if (FChapter && hasUnsavedEdits()
        && !ShowConfirm(QStringLiteral("第 %1 题的修改还没有保存，换章节会放弃这些修改。\r\r放弃修改并换章节吗？").arg(FShownID)))
        return false;
    FChapter = &chapter;
    FShownID.clear();
    FTableName = chapter.table;
    FViewTableName = chapter.specialView;
    FPicTableName = chapter.picTable;
    lblChapter->setText(QStringLiteral("当前章节: ") + title);
    lblTotal->setText(total);
    edtTestID->setEnabled(true);
    {
        // Shown once below, with the counts.
        const QSignalBlocker block(edtTestID);
        edtTestID->setText(QStringLiteral("1"));
    }
    ShowTest();
    MyShowSpecialCounter();
    btnPrev->setEnabled(false);
    btnNext->setEnabled(true);
    btnModify->setEnabled(true);
    btnModify->setText(QStringLiteral("修  改"));
    return true;
}

void TfrmTestModify::edtTestIDChange()
{
    if (!mayLeaveQuestion()) {
        // Stay on the question shown, its edits kept.
        const QSignalBlocker block(edtTestID);
        edtTestID->setText(FShownID);
        UpdatePrevNextButtons();
        return;
    }
    ShowTest();
}

bool TfrmTestModify::hasUnsavedEdits() const
{
    if (!FChapter || FShownID.isEmpty())
        return false;
    return chkModifyPic->isChecked() || !sameTexts(currentTexts(), FShownTexts);
}

bool TfrmTestModify::mayLeaveQuestion()
{
    const QString number = edtTestID->text().trimmed();
    if (number.isEmpty() || number == FShownID || !hasUnsavedEdits())
        return true;
    return ShowConfirm(QStringLiteral("第 %1 题的修改还没有保存。\r\r放弃这些修改，转到第 %2 题吗？").arg(FShownID, number));
}

void TfrmTestModify::ShowTest()
{
    UpdatePrevNextButtons();
    const QString number = edtTestID->text().trimmed();
    if (number.isEmpty() || !FChapter)
        return;
    RunAction([&] {
        FTestID = toInteger(number);
        if (FTestID == 0)
            return;
        chkModifyPic->setChecked(false);
        chkModifyPic->setEnabled(false);
        FMsgCountdown = 5;
        ResultTable t = LoadChapterQuestion(*FChapter, FTestID);
        if (t.Eof()) {
            setMessage(QStringLiteral("操作提示: 不存在该题：") + QString::number(FTestID));
            return;
        }
        const QString id = t.FieldAsString(QStringLiteral("TestID"));
        if (edtTestID->text() != id) {
            const QSignalBlocker block(edtTestID);
            edtTestID->setText(id);
        }
        mmoQuestion->setPlainText(t.FieldAsString(QStringLiteral("Question")).trimmed());
        mmoQuestion->verticalScrollBar()->setValue(0);
        mmoAnalysis->setPlainText(t.FieldAsString(QStringLiteral("Analysis")).trimmed());
        mmoAnalysis->verticalScrollBar()->setValue(0);
        edOptionA->setText(t.FieldAsString(QStringLiteral("OptionA")));
        edOptionB->setText(t.FieldAsString(QStringLiteral("OptionB")));
        edOptionC->setText(t.FieldAsString(QStringLiteral("OptionC")));
        edOptionD->setText(t.FieldAsString(QStringLiteral("OptionD")));
        const QString answer = t.FieldAsString(QStringLiteral("Answer"));
        cbOptionA->setChecked(answer.contains(QLatin1Char('A')));
        cbOptionB->setChecked(answer.contains(QLatin1Char('B')));
        cbOptionC->setChecked(answer.contains(QLatin1Char('C')));
        cbOptionD->setChecked(answer.contains(QLatin1Char('D')));
        untickRadio(rbtnRight);
        untickRadio(rbtnWrong);
        if (answer.contains(QStringLiteral("对")))
            rbtnRight->setChecked(true);
        if (answer.contains(QStringLiteral("错")))
            rbtnWrong->setChecked(true);

        // The name is tested as stored: an upper-case extension shows nothing here.
        FPicName = t.FieldAsString(QStringLiteral("PicName")).trimmed();
        if (!FPicName.isEmpty())
            chkModifyPic->setEnabled(true);
        if (FPicName.contains(QLatin1String("jpg"))) {
            FPicFilter = QStringLiteral("JPEG Image File (*.jpg)");
            imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), FPicName);
        } else if (FPicName.contains(QLatin1String("gif"))) {
            FPicFilter = QStringLiteral("GIF Image (*.gif)");
            imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), FPicName);
        } else {
            imgTest->Clear();
        }

        const QString special = t.FieldAsString(QStringLiteral("SpecialID"));
        for (int i = 0; i < FSpecialBoxes.size(); ++i)
            FSpecialBoxes[i]->setChecked(special.contains(QLatin1Char(char('A' + i))));
        FShownID = id;
        FShownTexts = currentTexts();
    });
}

void TfrmTestModify::MyShowSpecialCounter()
{
    if (!FChapter)
        return;
    RunAction([&] {
        ResultTable t = LoadSpecialCounts(*FChapter);
        for (int i = 0; i < FSpecialBoxes.size() && !t.Eof(); ++i, t.Next())
            FSpecialBoxes[i]->setText(t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("（")
                                      + t.FieldAsString(QStringLiteral("Total")) + QStringLiteral("题）"));
    });
}

QuestionTexts TfrmTestModify::currentTexts() const
{
    QuestionTexts x;
    for (const QChar letter : kSpecialWriteOrder) {
        QCheckBox *box = FSpecialBoxes[letter.unicode() - 'A'];
        if (box->isChecked())
            x.special += box->text().left(1);  // the letter the view's title begins with
    }
    x.special = x.special.trimmed();
    for (QCheckBox *box : {cbOptionA, cbOptionB, cbOptionC, cbOptionD})
        if (box->isChecked())
            x.answer += box->text();
    if (rbtnRight->isChecked())
        x.answer += QStringLiteral("对");
    if (rbtnWrong->isChecked())
        x.answer += QStringLiteral("错");
    x.answer = x.answer.trimmed();
    x.question = mmoQuestion->toPlainText().trimmed();
    x.optionA = edOptionA->text().trimmed();
    x.optionB = edOptionB->text().trimmed();
    x.optionC = edOptionC->text().trimmed();
    x.optionD = edOptionD->text().trimmed();
    x.analysis = mmoAnalysis->toPlainText().trimmed();
    return x;
}

bool TfrmTestModify::ModifyTest()
{
    if (!FChapter || FShownID.isEmpty())
        return false;
    const QuestionTexts x = currentTexts();
    bool saved = false;
    RunAction([&] {
        // The question in the fields, whatever the number box holds now.
        const qint64 id = toInteger(FShownID);
        FMsgCountdown = 5;
        saved = UpdateQuestion(*FChapter, id, x);
    });
    if (!saved)
        return false;
    FShownTexts = x;
    setMessage(QStringLiteral("操作提示:  修改成功（") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
               + QStringLiteral("）!"));
    MyShowSpecialCounter();
    return true;
}

bool TfrmTestModify::ModifyPic()
{
    if (!FChapter)
        return false;
    const bool saved = RunAction([&] { UpdatePicture(*FChapter, FPicName, ReadPictureFile(FNewPic)); });
    if (saved)
        chkModifyPic->setChecked(false);  // written; a second save would write it again
    return saved;
}

void TfrmTestModify::btnModifyClick()
{
    // Both refusals come before anything is written, the picture included.
    if (!MayChangeBank()) {
        ShowInfo(BankChangeRefusedMessage());
        return;
    }
    const QuestionTexts texts = currentTexts();
    const QString misfit = AnswerMisfit(texts.special, texts.answer);
    if (!misfit.isEmpty()) {
        FMsgCountdown = 5;
        setMessage(QStringLiteral("操作提示: 答案与题型不符，未保存"));
        ShowInfo(misfit + QStringLiteral("\r\r请改正答案后再保存，本次修改没有保存。"));
        return;
    }
    const bool textSaved = ModifyTest();
    bool picSaved = true;
    // The picture is written before moving on: showing the next question
    // unticks the box and names another picture.
    if (chkModifyPic->isChecked())
        picSaved = ModifyPic();
    if (textSaved && picSaved)
        AutoShowNext();
}

void TfrmTestModify::AutoShowNext()
{
    const QString number = edtTestID->text().trimmed();
    if (!chkAutoNext->isChecked() || number.isEmpty() || edtTestID->text() == lblTotal->text())
        return;
    RunAction([&] {
        FTestID = toInteger(number);
        edtTestID->setText(QString::number(FTestID + 1));  // its change handler shows the question
    });
}

void TfrmTestModify::UpdatePrevNextButtons()
{
    const QString number = edtTestID->text();
    if (number == QLatin1String("1")) {
        btnPrev->setEnabled(false);
    } else if (number == lblTotal->text()) {
        btnNext->setEnabled(false);
    } else {
        btnPrev->setEnabled(true);
        btnNext->setEnabled(true);
    }
}

void TfrmTestModify::btnPrevClick()
{
    FTestID = toInteger(edtTestID->text());
    if (FTestID > 1)
        edtTestID->setText(QString::number(FTestID - 1));
}

void TfrmTestModify::btnNextClick()
{
    FTestID = toInteger(edtTestID->text());
    if (FTestID < toInteger(lblTotal->text()))
        edtTestID->setText(QString::number(FTestID + 1));
}

void TfrmTestModify::btnSelectChapterClick()
{
    ShowWindow(frmTestModifySelectChapter);
}

void TfrmTestModify::mniChangePicClick()
{
    const QString file = CurrentDialogs().OpenFile(QStringLiteral("更换图片"), FPicFilter);
    if (file.isEmpty())
        return;
    const QString problem = PictureFileProblem(file);
    if (!problem.isEmpty()) {
        ShowInfo(problem);  // refused before it is read
        return;
    }
    FNewPic = file;
    if (!QFile::exists(file))
        return;
    const QString ending = file.right(4).toLower();
    if (ending != QLatin1String(".gif") && ending != QLatin1String(".jpg"))
        return;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        imgTest->SetPicture(f.readAll(), file);
}

void TfrmTestModify::imgTestClick()
{
    if (!imgTest->HasPicture() || !frmBigPic)
        return;
    frmBigPic->ShowPicture(imgTest->PictureBytes(), imgTest->PictureName(), 15, 40);
}

void TfrmTestModify::tmrCleanMsgTimer()
{
    --FMsgCountdown;
    if (FMsgCountdown == 0)
        setMessage(QStringLiteral("操作提示: "));
}
