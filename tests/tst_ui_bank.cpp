/*
 * Drives the bank windows the way a user would: the search window and its hit grid, the viewer it
 * opens, the question editor with its chapter chooser, and the layout of every window on the
 * screen. Each test makes a TestEnv holding a fresh data file, then calls CreateForms, and cleanup
 * destroys the forms after every test function so no window state carries over. Dialog calls are
 * recorded in env.dialogs, whose queued file and confirm answers supply what a user would pick.
 * The helpers find controls by object name and count grid rows from 1, while the grid itself
 * counts from 0.
 */
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "app/ufrmMain.h"
#include "bank/BankQueries.h"
#include "bank/WindowFit.h"
#include "bank/ufrmTestModify.h"
#include "bank/ufrmTestModifySelectChapter.h"
#include "bank/ufrmTestSearch.h"
#include "bank/ufrmTestUpgrade.h"
#include "bank/ufrmTestView.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A thin shortcut for FindControl, so the tests can name a window and an object name.
template <typename T>
T *child(QWidget *window, const QString &name)
{
    return FindControl<T>(window, name);
}

// Runs a search in the group of radio item carIndex (vehicle number - 1).
void runSearch(int carIndex, const QString &keyword, bool optionC = false)
{
    // The window is shown before clicking, so the controls act as they would for a user. The
    // optionC box is set every time, so a leftover tick from an earlier search does not carry
    // over.
    ShowWindow(frmTestSearch);
    child<QRadioButton>(frmTestSearch, QStringLiteral("srdgrpCar%1").arg(carIndex))->click();
    child<QCheckBox>(frmTestSearch, QStringLiteral("chkOptionC"))->setChecked(optionC);
    child<QLineEdit>(frmTestSearch, QStringLiteral("edtKeyword"))->setText(keyword);
    child<QPushButton>(frmTestSearch, QStringLiteral("btnSearch"))->click();
}

QString hit(int row, int column)
{
    const QTableWidgetItem *item = frmTestSearch->grid()->item(row - 1, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QStringList hitColumn(int column)
{
    QStringList cells;
    for (int r = 1; r <= frmTestSearch->grid()->rowCount(); ++r)
        cells << hit(r, column);
    return cells;
}

QString hitCount()
{
    return child<QLabel>(frmTestSearch, QStringLiteral("lblCount"))->text();
}

void openHit(int row)
{
    // Selects column 1 of the hit and calls sgDblClick directly, which is the handler a
    // double-click on the grid runs.
    frmTestSearch->grid()->setCurrentCell(row - 1, 1);
    frmTestSearch->sgDblClick();
}

QString viewerText()
{
    return child<QLabel>(frmTestView, QStringLiteral("lblTest"))->text();
}

QString viewerMsg()
{
    return child<QLabel>(frmTestView, QStringLiteral("lblMsg"))->text();
}

PictureBox *viewerPicture()
{
    return child<PictureBox>(frmTestView, QStringLiteral("imgTest"));
}

// Chooses a chapter for the editor through its chooser.
void chooseChapter(bool km4, int index)
{
    ShowWindow(frmTestModify);
    child<QPushButton>(frmTestModify, QStringLiteral("btnSelectChapter"))->click();
    QVERIFY(frmTestModifySelectChapter->isVisible());
    child<QRadioButton>(frmTestModifySelectChapter, km4 ? QStringLiteral("rbKm4") : QStringLiteral("rbKm1"))->click();
    child<QRadioButton>(frmTestModifySelectChapter, QStringLiteral("rgp%1").arg(index))->click();
    child<QPushButton>(frmTestModifySelectChapter, QStringLiteral("btnOK"))->click();
}

template <typename T = QWidget>
T *editor(const QString &name)
{
    return child<T>(frmTestModify, name);
}

QString editorNumber()
{
    return editor<QLineEdit>(QStringLiteral("edtTestID"))->text();
}

QString editorQuestion()
{
    return editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->toPlainText();
}

QString tickedTopics()
{
    QString letters;
    // The letters come out in alphabetical order, whatever the order stored in SpecialID.
    for (char c = 'A'; c <= 'R'; ++c)
        if (editor<QCheckBox>(QStringLiteral("cbSpecial") + QLatin1Char(c))->isChecked())
            letters += QLatin1Char(c);
    return letters;
}

void typeNumber(const QString &keys)
{
    QLineEdit *number = editor<QLineEdit>(QStringLiteral("edtTestID"));
    // Keys are typed one at a time, so the box reacts to every prefix; typing '12' shows question
    // 1 before question 12.
    number->clear();
    QTest::keyClicks(number, keys);
}

// Ticks exactly the answer's option boxes and 对/错 button in the editor.
void setAnswer(const QString &answer)
{
    for (const QChar letter : QStringLiteral("ABCD"))
        editor<QCheckBox>(QStringLiteral("cbOption") + letter)->setChecked(answer.contains(letter));
    for (const auto &[name, text] : {std::pair{"rbtnRight", "对"}, std::pair{"rbtnWrong", "错"}}) {
        auto *button = editor<QRadioButton>(QLatin1String(name));
        // An exclusive radio button cannot be unchecked by setChecked(false). Turning exclusivity
        // off for the change lets both 对 and 错 end up unchecked for a letter answer.
        button->setAutoExclusive(false);
        button->setChecked(answer.contains(QString::fromUtf8(text)));
        button->setAutoExclusive(true);
    }
}

// A replacement picture, chosen through the pop-up menu and ticked for saving.
void chooseReplacementPicture(TestEnv &env)
{
    const QString path = env.dir() + QStringLiteral("/replacement.jpg");
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, "JPG"));
    // The queued path is what the file dialog returns when mniChangePic runs. Ticking chkModifyPic
    // marks the new picture for saving.
    env.dialogs.fileAnswers << path;
    frmTestModify->findChild<QAction *>(QStringLiteral("mniChangePic"))->trigger();
    editor<QCheckBox>(QStringLiteral("chkModifyPic"))->setChecked(true);
}

QByteArray storedPicture(TestEnv &env, const QString &name)
{
    // The name is pasted into the SQL text, so it must not contain a quote; every caller passes a
    // fixed fixture name.
    return Database::Query(env.dataFile(), QStringLiteral("select Pic from tb_km1_pic where PicName = '%1'").arg(name))
        .FieldAsBlob(QStringLiteral("Pic"));
}

// How much of a control can be seen in its window, once its window's
// scroll area (if any) has scrolled to it.
int visibleArea(QWidget *window, QWidget *control)
{
    // Controls inside the window's scroll area are scrolled into view first. processEvents lets
    // the new scroll position take effect before the geometry is read.
    if (QScrollArea *area = ContentScrollArea(window); area && area->isAncestorOf(control)) {
        area->ensureWidgetVisible(control, 0, 0);
        QCoreApplication::processEvents();
    }
    QRect seen(control->mapTo(window, QPoint(0, 0)), control->size());
    seen &= window->rect();
    // The control's rectangle is clipped by the window and by every ancestor in between, so a
    // control clipped by a small group box counts only its shown part.
    for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget())
        seen &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    // An empty intersection is invalid and counts as 0, not as a negative width times height.
    return seen.isValid() ? seen.width() * seen.height() : 0;
}

}  // namespace

class TestBankWindows : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so each CreateForms starts from new windows.
    void cleanup() { DestroyForms(); }

    void tabLeavesTheHitList()
    {
        TestEnv env;
        CreateForms();
        // Searching for '%' with option C ticked lists the whole first group, giving the grid more
        // than one row to tab out of.
        runSearch(0, QStringLiteral("%"), true);
        QTableWidget *grid = frmTestSearch->grid();
        QVERIFY(grid->rowCount() > 1);
        frmTestSearch->activateWindow();
        // Keyboard focus only moves in an active window, so the test waits for activation before
        // focusing the grid.
        QVERIFY(QTest::qWaitForWindowActive(frmTestSearch));
        grid->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClick(grid, Qt::Key_Tab);
        // Tab must move focus out of the grid instead of to the next cell.
        QVERIFY(QApplication::focusWidget() != grid);
        frmTestSearch->close();
    }

    void frameOpensSearchAndEditor()
    {
        TestEnv env;
        CreateForms();
        // The frame's tree has two entries: the first opens the search window, the second the
        // editor. The editor opens with no chapter, so its number box and save button stay
        // disabled.
        QWidget *frame = CreateNavigationFrame(10, frmMain);
        auto *tree = child<QTreeWidget>(frame, QStringLiteral("tvFunction"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        tree->setCurrentItem(tree->topLevelItem(0));
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        QVERIFY(frmTestSearch->isVisible());
        QVERIFY(!frmTestModify->isVisible());
        tree->setCurrentItem(tree->topLevelItem(1));
        emit tree->itemClicked(tree->topLevelItem(1), 0);
        QVERIFY(frmTestModify->isVisible());
        QCOMPARE(editor<QLabel>(QStringLiteral("lblChapter"))->text(), QStringLiteral("当前章节: （未选择）"));
        QVERIFY(!editor(QStringLiteral("edtTestID"))->isEnabled());
        QVERIFY(!editor(QStringLiteral("btnModify"))->isEnabled());
        delete frame;
    }

    void searchListsEachHitOnce_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("optionC");
        // Columns of a hit: 0 is its row number, 1 the question id, 8 the chapter title and 9 the
        // table name.
        QTest::addColumn<QString>("expectedCount");  // an SQL count, or a number
        QTest::addColumn<QString>("firstHit");       // table#id of the first row, when checked
        // Option C text is searched only when the box is ticked. A single quote in the keyword
        // must match 'Driver's'. '%' matches the whole group, counted from vb_km1_1xiaoche. '_'
        // matches one character, so '第_题' finds questions 1 to 4 of chapter 4.
        QTest::newRow("only in option C, box ticked") << "独一无二" << true << "1" << "tb_km1_chapter3#2";
        QTest::newRow("only in option C, box not ticked") << "独一无二" << false << "0" << "";
        QTest::newRow("single quote") << "r's" << false << "1" << "tb_km1_chapter1#3";
        QTest::newRow("percent lists the group") << "%" << true << "select count(*) from vb_km1_1xiaoche" << "";
        QTest::newRow("underscore is a wildcard") << "chapter4 第_题" << false << "4" << "tb_km1_chapter4#1";
    }
    void searchListsEachHitOnce()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, optionC);
        QFETCH(QString, expectedCount);
        QFETCH(QString, firstHit);
        TestEnv env;
        // The unique option text and the quoted question are set before CreateForms, so the
        // windows read the changed rows.
        env.exec(QStringLiteral("update tb_km1_chapter3 set OptionC = '独一无二的选项' where id = 2"));
        env.exec(QStringLiteral("update tb_km1_chapter1 set Question = 'Driver''s 试题' where id = 3"));
        CreateForms();
        runSearch(0, keyword, optionC);
        const int count = expectedCount.startsWith(QLatin1String("select")) ? env.value(expectedCount).toInt()
                                                                            : expectedCount.toInt();
        QCOMPARE(frmTestSearch->grid()->rowCount(), count);
        QCOMPARE(hitCount(), QString::number(count));
        // The viewer is given the same list, so it counts the same hits as the grid.
        QCOMPARE(frmTestView->testCount(), count);
        QVERIFY(env.dialogs.errors.isEmpty());
        // Each hit once, numbered, with its own chapter's title, in id order.
        QSet<QString> seen;
        for (int r = 1; r <= count; ++r) {
            QCOMPARE(hit(r, 0), QString::number(r));
            QCOMPARE(hit(r, 8), hit(r, 9) + QStringLiteral(" 章节"));
            const QString ref = hit(r, 9) + QLatin1Char('#') + hit(r, 1);
            QVERIFY2(!seen.contains(ref), qPrintable(ref));
            seen.insert(ref);
            if (r > 1)
                QVERIFY(hit(r - 1, 1).toInt() <= hit(r, 1).toInt());
        }
        if (!firstHit.isEmpty())
            QCOMPARE(hit(1, 9) + QLatin1Char('#') + hit(1, 1), firstHit);
    }

    void searchSwitchesGroupAndBlankKeywordKeepsList()
    {
        TestEnv env;
        // With car 1 selected, the first radio (index 0) starts checked: the index is the car
        // number minus 1.
        SelectCar(1);
        CreateForms();
        ShowWindow(frmTestSearch);
        QVERIFY(child<QRadioButton>(frmTestSearch, QStringLiteral("srdgrpCar0"))->isChecked());
        // Index 5 switches to car 6, which moves the global view and picture table to subject four
        // before listing every vb_km4 row.
        runSearch(5, QStringLiteral("%"));
        QCOMPARE(CurrentCar, 6);
        QCOMPARE(MainView, QStringLiteral("vb_km4"));
        QCOMPARE(PicTable, QStringLiteral("tb_km4_pic"));
        const int km4 = env.value(QStringLiteral("select count(*) from vb_km4")).toInt();
        QCOMPARE(frmTestSearch->grid()->rowCount(), km4);
        QVERIFY(hit(1, 9).startsWith(QLatin1String("tb_km4_chapter")));

        // A keyword of only spaces does not search, so the km4 list and its count stay as they
        // were.
        runSearch(5, QStringLiteral("   "));
        QCOMPARE(frmTestSearch->grid()->rowCount(), km4);
        QCOMPARE(hitCount(), QString::number(km4));

        // A search without hits drops the earlier rows.
        runSearch(5, QStringLiteral("没有这样的题"));
        QCOMPARE(frmTestSearch->grid()->rowCount(), 0);
        QCOMPARE(hitCount(), QStringLiteral("0"));
        QCOMPARE(frmTestView->testCount(), 0);
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    void headerSortsNumbersAndViewerStepsInShownOrder()
    {
        // The environment is built so that tb_km1_chapter1 holds 12 questions, enough for one- and
        // two-digit ids.
        TestEnv env({4, 8});  // tb_km1_chapter1 holds 12 questions
        CreateForms();
        runSearch(0, QStringLiteral("tb_km1_chapter1 第"));
        QCOMPARE(frmTestSearch->grid()->rowCount(), 12);
        QHeaderView *header = frmTestSearch->grid()->horizontalHeader();
        emit header->sectionClicked(1);
        // Clicking the id header sorts as numbers: the last four rows are 9 to 12, where a text
        // sort would end on '9'. A second click reverses the order to 12, 11, 10.
        QCOMPARE(hitColumn(1).mid(8), (QStringList{"9", "10", "11", "12"}));  // numbers, not texts
        emit header->sectionClicked(1);
        QCOMPARE(hitColumn(1).mid(0, 3), (QStringList{"12", "11", "10"}));

        // The viewer follows the order shown: opening row 1 shows question 12, and Next moves to
        // question 11. The viewer counts rows from 1 while the grid's currentRow counts from 0, so
        // 2 and 1 are the same hit.
        openHit(1);
        QVERIFY(frmTestView->isVisible());
        QVERIFY(viewerText().contains(QStringLiteral("【试题提问】tb_km1_chapter1 第12题")));
        child<QPushButton>(frmTestView, QStringLiteral("btnNext"))->click();
        QCOMPARE(frmTestView->currentRow(), 2);
        QCOMPARE(frmTestSearch->grid()->currentRow(), 1);
        QVERIFY(viewerText().contains(QStringLiteral("【试题提问】tb_km1_chapter1 第11题")));
    }

    void viewerShowsQuestionsAndStopsAtTheEnds()
    {
        TestEnv env;
        CreateForms();
        runSearch(0, QStringLiteral("tb_km1_chapter2 第"));
        QCOMPARE(frmTestSearch->grid()->rowCount(), 4);
        openHit(1);
        // A true/false question shows its chapter, question, the answer 对 and the analysis, with
        // no option lines and no picture.
        QCOMPARE(viewerText(), QStringLiteral("【章节名称】tb_km1_chapter2 章节\n\n【试题提问】tb_km1_chapter2 第1题\n\n"
                                              "【正确答案】对\n\n【试题分析】《道路交通安全法》第1条。"));
        QVERIFY(!viewerPicture()->HasPicture());
        QPushButton *prev = child<QPushButton>(frmTestView, QStringLiteral("btnPrev"));
        QPushButton *next = child<QPushButton>(frmTestView, QStringLiteral("btnNext"));
        // Prev on the first question leaves the viewer where it is and shows a hint; the next
        // successful step clears it back to '提示: '.
        prev->click();
        QCOMPARE(viewerMsg(), QStringLiteral("提示:  已经是第一题"));
        QCOMPARE(frmTestView->currentRow(), 1);
        QVERIFY(viewerText().contains(QStringLiteral("第1题")));

        next->click();
        QCOMPARE(viewerMsg(), QStringLiteral("提示: "));
        QVERIFY(viewerText().contains(QStringLiteral("【正确答案】B\n\n【选项   A】选项甲2\n\n【选项   B】选项乙2\n\n"
                                                     "【选项   C】选项丙2\n\n【选项   D】选项丁2\n\n【试题分析】")));
        // The second question has a picture. It is stretched to fit, and clicking it opens the
        // large picture window on the same file.
        QVERIFY(viewerPicture()->HasPicture());
        QVERIFY(viewerPicture()->stretch());
        viewerPicture()->clicked();
        QVERIFY(frmBigPic->isVisible());
        QCOMPARE(frmBigPic->picture()->PictureName(), QStringLiteral("fx_pic2.jpg"));

        next->click();
        QCOMPARE(viewerPicture()->PictureName(), QStringLiteral("fx_anim.gif"));  // animated
        next->click();
        QCOMPARE(frmTestView->currentRow(), 4);
        // Next on the last question stays on row 4 and shows a hint, and the grid's selection
        // stays on its zero-based row 3.
        next->click();
        QCOMPARE(viewerMsg(), QStringLiteral("提示:  已经是最后一题"));
        QCOMPARE(frmTestView->currentRow(), 4);
        QCOMPARE(frmTestSearch->grid()->currentRow(), 3);
        QVERIFY(viewerText().contains(QStringLiteral("第4题")));
    }

    void upperCaseJpgShowsInViewerNotInEditor()
    {
        TestEnv env;
        // The picture row and the question's reference are both renamed, so the name still matches
        // in both places.
        env.exec(QStringLiteral("update tb_km1_pic set PicName = 'FX_PIC2.JPG' where PicName = 'fx_pic2.jpg'"));
        env.exec(QStringLiteral("update tb_km1_chapter2 set PicName = 'FX_PIC2.JPG' where PicName = 'fx_pic2.jpg'"));
        CreateForms();
        runSearch(0, QStringLiteral("tb_km1_chapter2 第2题"));
        openHit(1);
        QVERIFY(viewerPicture()->HasPicture());

        chooseChapter(false, 1);
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        QCOMPARE(editorNumber(), QStringLiteral("2"));
        // The editor shows no picture for the upper-case .JPG name, while chkModifyPic stays
        // enabled because the question still names a picture.
        QVERIFY(!editor<PictureBox>(QStringLiteral("imgTest"))->HasPicture());
        QVERIFY(editor(QStringLiteral("chkModifyPic"))->isEnabled());  // the name is there
    }

    void chooserMapsPositionToTables_data()
    {
        QTest::addColumn<bool>("km4");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("picTable");
        // Cases: km1 index 4 is the coach chapter; km4 index 2 is chapter 3; km4 index 7, the
        // motorcycle chapter, takes its pictures from tb_km1_pic.
        QTest::newRow("km1 coach") << false << 4 << "tb_km1_chapter5_keche" << "tb_km1_pic";
        QTest::newRow("km4 chapter 3") << true << 2 << "tb_km4_chapter3" << "tb_km4_pic";
        QTest::newRow("km4 motorcycle") << true << 7 << "tb_km4_chapter8_motuo" << "tb_km1_pic";
    }
    void chooserMapsPositionToTables()
    {
        QFETCH(bool, km4);
        QFETCH(int, index);
        QFETCH(QString, table);
        QFETCH(QString, picTable);
        TestEnv env;
        CreateForms();
        chooseChapter(km4, index);
        QVERIFY(!frmTestModifySelectChapter->isVisible());
        QCOMPARE(child<QGroupBox>(frmTestModifySelectChapter, QStringLiteral("rgp"))->title(),
                 km4 ? QStringLiteral("科目四章节") : QStringLiteral("科目一章节"));
        QCOMPARE(frmTestModify->tableName(), table);
        // The view name is the table name with tb_ turned into vb_ and _special appended:
        // tb_km4_chapter3 gives vb_km4_chapter3_special.
        QCOMPARE(frmTestModify->viewTableName(), QString(table).replace(QLatin1String("tb_"), QLatin1String("vb_")) + QStringLiteral("_special"));
        QCOMPARE(frmTestModify->picTableName(), picTable);
        QCOMPARE(editor<QLabel>(QStringLiteral("lblChapter"))->text(), QStringLiteral("当前章节: ") + table + QStringLiteral(" 章节"));
        // A new chapter opens on question 1 of 4: Prev is off, Next and Modify are on, and
        // question 1 is true/false with 对 checked and topics A and E.
        QCOMPARE(editor<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("4"));
        QCOMPARE(editorNumber(), QStringLiteral("1"));
        QCOMPARE(editorQuestion(), table + QStringLiteral(" 第1题"));
        QVERIFY(editor(QStringLiteral("edtTestID"))->isEnabled());
        QVERIFY(!editor(QStringLiteral("btnPrev"))->isEnabled());
        QVERIFY(editor(QStringLiteral("btnNext"))->isEnabled());
        QVERIFY(editor(QStringLiteral("btnModify"))->isEnabled());
        QCOMPARE(editor<QCheckBox>(QStringLiteral("cbSpecialE"))->text(), QStringLiteral("E.判断题（2题）"));
        QVERIFY(editor<QRadioButton>(QStringLiteral("rbtnRight"))->isChecked());
        QCOMPARE(tickedTopics(), QStringLiteral("AE"));
    }

    void chooserRefusesPositionOutsideMap()
    {
        TestEnv env;
        QStringList rows;
        for (int i = 1; i <= 8; ++i)
            rows << QStringLiteral("select %1 as id, '第%1章' as Title, 4 as Total").arg(i);
        env.exec(QStringLiteral("drop view vb_km1_chapter_all"));
        env.exec(QStringLiteral("create view vb_km1_chapter_all as ") + rows.join(QStringLiteral(" union all ")));
        CreateForms();
        // The refusal shows one error, keeps the chooser open and leaves the editor with no table
        // and no save button.
        chooseChapter(false, 7);
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("没有对应的试题表")));
        QVERIFY(frmTestModifySelectChapter->isVisible());
        QCOMPARE(frmTestModify->tableName(), QString());
        QVERIFY(!editor(QStringLiteral("btnModify"))->isEnabled());
    }

    void saveWritesTextsAnswerTopicsAndPictureThenShowsNext()
    {
        TestEnv env;
        // User id 1 is the administrator, the only user allowed to save.
        CurrentUserID = QStringLiteral("1");
        env.exec(QStringLiteral("update tb_km1_chapter2 set SpecialID = 'CA' where id = 2"));
        const QString newPic = env.dir() + QStringLiteral("/replacement.jpg");
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(newPic, "JPG"));
        QFile picFile(newPic);
        QVERIFY(picFile.open(QIODevice::ReadOnly));
        const QByteArray newBytes = picFile.readAll();
        CreateForms();
        chooseChapter(false, 1);
        // With auto-next ticked, a successful save moves on to the next question.
        editor<QCheckBox>(QStringLiteral("chkAutoNext"))->click();
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        QCOMPARE(editorNumber(), QStringLiteral("2"));
        QCOMPARE(tickedTopics(), QStringLiteral("AC"));
        QVERIFY(editor<QCheckBox>(QStringLiteral("cbOptionB"))->isChecked());
        QCOMPARE(editor<PictureBox>(QStringLiteral("imgTest"))->PictureName(), QStringLiteral("fx_pic2.jpg"));

        // The user cannot toggle the read-only topic boxes.
        QTest::mouseClick(editor(QStringLiteral("cbSpecialA")), Qt::LeftButton);
        QTest::keyClick(editor(QStringLiteral("cbSpecialC")), Qt::Key_Space);
        QCOMPARE(tickedTopics(), QStringLiteral("AC"));

        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("  改过的提问  "));
        editor<QLineEdit>(QStringLiteral("edOptionA"))->setText(QStringLiteral("甲 "));
        editor<QPlainTextEdit>(QStringLiteral("mmoAnalysis"))->setPlainText(QStringLiteral("新的'分析'"));
        editor<QCheckBox>(QStringLiteral("cbOptionA"))->click();
        editor<QCheckBox>(QStringLiteral("cbOptionB"))->click();
        // Ticking O while the stored value is 'CA' saves 'OCA', with the new letter placed in
        // front of the stored ones.
        editor<QCheckBox>(QStringLiteral("cbSpecialO"))->click();
        env.dialogs.fileAnswers << newPic;
        frmTestModify->findChild<QAction *>(QStringLiteral("mniChangePic"))->trigger();
        QCOMPARE(frmTestModify->newPic(), newPic);
        editor<QCheckBox>(QStringLiteral("chkModifyPic"))->click();
        editor<QPushButton>(QStringLiteral("btnModify"))->click();

        QVERIFY2(env.dialogs.errors.isEmpty(), qPrintable(env.dialogs.errors.join(QLatin1Char('\n'))));
        const QString row = QStringLiteral(" from tb_km1_chapter2 where id = 2");
        // Leading and trailing spaces are trimmed from the question and option A. The single
        // quotes in the analysis are stored as typed, and ticking A while unticking B saves the
        // answer 'A'.
        QCOMPARE(env.value(QStringLiteral("select SpecialID") + row), QStringLiteral("OCA"));
        QCOMPARE(env.value(QStringLiteral("select Answer") + row), QStringLiteral("A"));
        QCOMPARE(env.value(QStringLiteral("select Question") + row), QStringLiteral("改过的提问"));
        QCOMPARE(env.value(QStringLiteral("select OptionA") + row), QStringLiteral("甲"));
        QCOMPARE(env.value(QStringLiteral("select Analysis") + row), QStringLiteral("新的'分析'"));
        ResultTable pic = Database::Query(env.dataFile(), QStringLiteral("select Pic from tb_km1_pic where PicName = 'fx_pic2.jpg'"));
        QCOMPARE(pic.FieldAsBlob(QStringLiteral("Pic")), newBytes);
        // After the save, the title reports success and the O box's count is read again from the
        // table.
        QVERIFY(editor<QGroupBox>(QStringLiteral("grpMsg"))->title().startsWith(QStringLiteral("操作提示:  修改成功（")));
        QCOMPARE(editor<QCheckBox>(QStringLiteral("cbSpecialO"))->text(),
                 QStringLiteral("O.标志题（%1题）")
                     .arg(env.value(QStringLiteral("select count(*) from tb_km1_chapter2 where SpecialID like '%O%'"))));
        // The next question is shown.
        QCOMPARE(editorNumber(), QStringLiteral("3"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter2 第3题"));
        // chkModifyPic is cleared when the editor moves to the next question, so the new picture
        // is not saved again by accident.
        QVERIFY(!editor<QCheckBox>(QStringLiteral("chkModifyPic"))->isChecked());

        // Shown again exactly as saved; the chosen file stays chosen.
        editor<QPushButton>(QStringLiteral("btnPrev"))->click();
        // Going back shows the row exactly as stored. 对 is unchecked because the answer is now
        // 'A', and the chosen picture path is still held in newPic.
        QCOMPARE(tickedTopics(), QStringLiteral("ACO"));
        QCOMPARE(editorQuestion(), QStringLiteral("改过的提问"));
        QVERIFY(editor<QCheckBox>(QStringLiteral("cbOptionA"))->isChecked());
        QVERIFY(!editor<QCheckBox>(QStringLiteral("cbOptionB"))->isChecked());
        QVERIFY(!editor<QRadioButton>(QStringLiteral("rbtnRight"))->isChecked());
        QCOMPARE(frmTestModify->newPic(), newPic);

        // On the last question a save stays there.
        typeNumber(QStringLiteral("4"));
        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("最后一题"));
        editor<QPushButton>(QStringLiteral("btnModify"))->click();
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter2 where id = 4")), QStringLiteral("最后一题"));
        QCOMPARE(editorNumber(), QStringLiteral("4"));
        QCOMPARE(editorQuestion(), QStringLiteral("最后一题"));
    }

    void failedSaveShowsErrorAndStays()
    {
        TestEnv env;
        CurrentUserID = QStringLiteral("1");
        // The trigger aborts every update on chapter 1 with its own message, so the save fails
        // inside SQLite.
        env.exec(QStringLiteral("create trigger tr_lock before update on tb_km1_chapter1 begin select raise(abort, '本章只读'); end"));
        CreateForms();
        chooseChapter(false, 0);
        editor<QCheckBox>(QStringLiteral("chkAutoNext"))->click();
        editor<QPushButton>(QStringLiteral("btnModify"))->click();
        // The trigger's text reaches the error dialog. The title shows no success, and the editor
        // stays on question 1 despite auto-next.
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("本章只读")));
        QVERIFY(!editor<QGroupBox>(QStringLiteral("grpMsg"))->title().contains(QStringLiteral("修改成功")));
        QCOMPARE(editorNumber(), QStringLiteral("1"));
    }

    void answerMustFitTheKind_data()
    {
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");  // empty: saved
        // The first letter of SpecialID sets the kind: C single choice, D multiple choice, E
        // true/false. Refusals go to info dialogs, not error dialogs; an empty refusal means the
        // answer is saved.
        QTest::newRow("single choice with A and C") << "CAB" << "AC" << "单选题的答案只能是 A、B、C、D 中的一个，现在是“AC”";
        QTest::newRow("single choice without an answer") << "CAB" << "" << "单选题的答案只能是 A、B、C、D 中的一个，现在是“（无）”";
        QTest::newRow("single choice and 对") << "CAB" << "A对" << "单选题";
        QTest::newRow("multiple choice with one letter") << "DAB" << "B" << "多选题的答案应是 A、B、C、D 中的两个到四个";
        QTest::newRow("true/false with a letter") << "EAB" << "A对" << "判断题的答案只能是“对”或“错”";
        QTest::newRow("single choice") << "CAB" << "C" << "";
        QTest::newRow("multiple choice") << "DAB" << "BD" << "";
        QTest::newRow("true/false") << "EAB" << "错" << "";
    }
    void answerMustFitTheKind()
    {
        QFETCH(QString, special);
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        TestEnv env;
        CurrentUserID = QStringLiteral("1");
        // The stored answer is set to B beforehand, so an unchanged 'B' after a refusal shows
        // nothing was written.
        env.exec(QStringLiteral("update tb_km1_chapter2 set SpecialID = '%1', Answer = 'B' where id = 2").arg(special));
        const QByteArray picture = storedPicture(env, QStringLiteral("fx_pic2.jpg"));
        CreateForms();
        chooseChapter(false, 1);
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("改过的提问"));
        setAnswer(answer);
        chooseReplacementPicture(env);
        editor<QPushButton>(QStringLiteral("btnModify"))->click();

        const QString row = QStringLiteral(" from tb_km1_chapter2 where id = 2");
        if (refusal.isEmpty()) {
            QCOMPARE(env.dialogs.infos, QStringList());
            QCOMPARE(env.value(QStringLiteral("select Answer") + row), answer);
            QVERIFY(storedPicture(env, QStringLiteral("fx_pic2.jpg")) != picture);
            return;
        }
        // Refused before anything is written, the picture included; the edits stay.
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY2(env.dialogs.infos.first().contains(refusal), qPrintable(env.dialogs.infos.first()));
        QCOMPARE(env.value(QStringLiteral("select Answer") + row), QStringLiteral("B"));
        QCOMPARE(env.value(QStringLiteral("select Question") + row), QStringLiteral("tb_km1_chapter2 第2题"));
        QCOMPARE(storedPicture(env, QStringLiteral("fx_pic2.jpg")), picture);
        QVERIFY(!editor<QGroupBox>(QStringLiteral("grpMsg"))->title().contains(QStringLiteral("修改成功")));
        QCOMPARE(editorQuestion(), QStringLiteral("改过的提问"));
    }

    void onlyTheAdministratorChangesTheBank_data()
    {
        QTest::addColumn<QString>("user");
        // The empty id, placeholder user 2 and examinee 3 are all refused; only id 1 is tried as
        // the administrator, at the end.
        QTest::newRow("nobody yet") << "";
        QTest::newRow("the placeholder 未登录") << "2";
        QTest::newRow("an examinee") << "3";
    }
    void onlyTheAdministratorChangesTheBank()
    {
        QFETCH(QString, user);
        TestEnv env;
        env.exec(QStringLiteral("insert into tb_user (id, RealName, IDNumber, PWD, Status) values (3, '学员甲', '', '', 1)"));
        CurrentUserID = user;
        const QByteArray picture = storedPicture(env, QStringLiteral("fx_pic2.jpg"));
        CreateForms();
        // Searching and viewing stay open.
        runSearch(0, QStringLiteral("第2题"));
        QVERIFY(hitCount().toInt() > 0);
        openHit(1);
        QVERIFY(viewerText().contains(QStringLiteral("第2题")));

        chooseChapter(false, 1);
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("学员改的提问"));
        chooseReplacementPicture(env);
        editor<QPushButton>(QStringLiteral("btnModify"))->click();
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY(env.dialogs.infos.first().startsWith(QStringLiteral("只有管理员可以修改题库。")));
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter2 where id = 2")), QStringLiteral("tb_km1_chapter2 第2题"));
        QCOMPARE(storedPicture(env, QStringLiteral("fx_pic2.jpg")), picture);
        QVERIFY(!editor<QGroupBox>(QStringLiteral("grpMsg"))->title().contains(QStringLiteral("修改成功")));
        // Nor round the window.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 UpdatePicture(*FindChapterTable(QStringLiteral("tb_km1_chapter2")), QStringLiteral("fx_pic2.jpg"), "x"));
        QCOMPARE(storedPicture(env, QStringLiteral("fx_pic2.jpg")), picture);

        // The check is made when saving: logged in as the administrator now, it saves.
        CurrentUserID = QStringLiteral("1");
        editor<QPushButton>(QStringLiteral("btnModify"))->click();
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter2 where id = 2")), QStringLiteral("学员改的提问"));
    }

    void enterJumpsAndUnsavedEditsAreKeptUnlessDropped()
    {
        TestEnv env;
        CurrentUserID = QStringLiteral("1");
        CreateForms();
        chooseChapter(false, 0);
        QLineEdit *number = editor<QLineEdit>(QStringLiteral("edtTestID"));
        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("未保存的修改"));

        // Enter in the number box never saves.
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter1 where id = 1")), QStringLiteral("tb_km1_chapter1 第1题"));
        QVERIFY(!editor<QGroupBox>(QStringLiteral("grpMsg"))->title().contains(QStringLiteral("修改成功")));

        // Going elsewhere asks; "no" stays with the edits.
        typeNumber(QStringLiteral("3"));
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        QCOMPARE(env.dialogs.confirms.size(), 2);
        QVERIFY(env.dialogs.confirms.first().contains(QStringLiteral("第 1 题的修改还没有保存")));
        QCOMPARE(editorNumber(), QStringLiteral("1"));
        QCOMPARE(editorQuestion(), QStringLiteral("未保存的修改"));

        // Another chapter asks too; "no" keeps the chapter, and the chooser stays open.
        child<QPushButton>(frmTestModify, QStringLiteral("btnSelectChapter"))->click();
        // Picking another chapter asks a third time. Answering no keeps tb_km1_chapter1, and the
        // chooser stays open until it is closed here.
        child<QRadioButton>(frmTestModifySelectChapter, QStringLiteral("rgp2"))->click();
        child<QPushButton>(frmTestModifySelectChapter, QStringLiteral("btnOK"))->click();
        QCOMPARE(env.dialogs.confirms.size(), 3);
        QCOMPARE(frmTestModify->tableName(), QStringLiteral("tb_km1_chapter1"));
        QVERIFY(frmTestModifySelectChapter->isVisible());
        frmTestModifySelectChapter->close();

        // A number that does not exist keeps the fields; a save then goes to
        // the question they show, not to the number typed.
        env.dialogs.confirmAnswers << true;
        typeNumber(QStringLiteral("9"));
        QCOMPARE(editor<QGroupBox>(QStringLiteral("grpMsg"))->title(), QStringLiteral("操作提示: 不存在该题：9"));
        editor<QPushButton>(QStringLiteral("btnModify"))->click();
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter1 where id = 1")), QStringLiteral("未保存的修改"));

        // Saved edits need no question; "yes" drops unsaved ones.
        env.dialogs.clear();
        typeNumber(QStringLiteral("2"));
        QCOMPARE(env.dialogs.confirms, QStringList());
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第2题"));
        editor<QPlainTextEdit>(QStringLiteral("mmoQuestion"))->setPlainText(QStringLiteral("放弃的修改"));
        env.dialogs.confirmAnswers << true;
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        QCOMPARE(env.dialogs.confirms.size(), 1);
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第3题"));
        QCOMPARE(env.value(QStringLiteral("select Question from tb_km1_chapter1 where id = 2")), QStringLiteral("tb_km1_chapter1 第2题"));
    }

    void pictureOverTheLimitIsRefusedBeforeReading()
    {
        TestEnv env;
        CurrentUserID = QStringLiteral("1");
        CreateForms();
        chooseChapter(false, 1);
        QFile big(env.dir() + QStringLiteral("/huge.jpg"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // The file is 21 × 1024 × 1024 bytes without being written. The message gives its size as
        // 21.0 MB against the 20 MB limit, and no picture is chosen.
        QVERIFY(big.resize(21 * 1024 * 1024));  // sparse
        big.close();
        env.dialogs.fileAnswers << big.fileName();
        frmTestModify->findChild<QAction *>(QStringLiteral("mniChangePic"))->trigger();
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY2(env.dialogs.infos.first().contains(QStringLiteral("“huge.jpg”有 21.0 MB，超过了 20 MB 的上限")),
                 qPrintable(env.dialogs.infos.first()));
        QCOMPARE(frmTestModify->newPic(), QString());
    }

    void modifyPictureCaptionIsOneLine()
    {
        TestEnv env;
        CreateForms();
        ShowWindow(frmTestModify);
        QCheckBox *box = editor<QCheckBox>(QStringLiteral("chkModifyPic"));
        // The caption must fit on one line, be at least as wide as its text, and sit above the
        // picture box rather than beside it.
        QVERIFY(box->height() < 2 * box->fontMetrics().height());
        QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(QStringLiteral("修改图片")));
        // Above the picture, not beside it.
        QVERIFY(box->geometry().bottom() <= editor(QStringLiteral("imgTest"))->geometry().top());
    }

    // Run by CTest also on a 1024 × 600 screen at 100, 125, 150 and 200%.
    void windowsFitTheScreen()
    {
        TestEnv env;
        CreateForms();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        qInfo("available screen %dx%d at scale %s", screen.width(), screen.height(), qgetenv("QT_SCALE_FACTOR").constData());
        chooseChapter(false, 1);
        runSearch(0, QStringLiteral("第"));
        openHit(1);
        // Each window is paired with controls that must be reachable on a small screen: the
        // buttons, input boxes and grids a user needs.
        const QList<QPair<QWidget *, QStringList>> windows = {
            {static_cast<QWidget *>(frmTestSearch), {"btnSearch", "edtKeyword", "srdgrpCar6", "chkOptionD", "sg"}},
            {static_cast<QWidget *>(frmTestView), {"btnPrev", "btnNext", "lblTest"}},
            {static_cast<QWidget *>(frmTestModify), {"btnModify", "btnNext", "edtTestID", "btnSelectChapter", "cbSpecialR", "chkModifyPic", "edOptionD", "mmoAnalysis"}},
            {static_cast<QWidget *>(frmTestModifySelectChapter), {"btnOK", "rbKm4", "rgp6"}},
            {static_cast<QWidget *>(frmTestUpgrade), {"btnAnalysis", "btnCancel", "btnSaveKm1", "edtEndKm1", "memHtml", "sg"}},
        };
        for (const auto &[window, names] : windows) {
            ShowWindow(window);
            QCoreApplication::processEvents();
            // One pixel of slack: at 125% a maximised window's native size rounds up.
            QVERIFY2(screen.adjusted(-1, -1, 1, 1).contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(window->objectName()).arg(window->x()).arg(window->y())
                                    .arg(window->width()).arg(window->height())));
            for (const QString &name : names) {
                QWidget *control = child<QWidget>(window, name);
                QVERIFY2(control->isVisible(), qPrintable(name));
                // All of a small control can be seen; of a large one, a usable part.
                const int whole = control->width() * control->height();
                // A control must show all of itself, or at least 60 × 40 = 2400 square pixels. A
                // 50 × 20 button needs all 1000; a 300 × 200 memo needs 2400.
                QVERIFY2(visibleArea(window, control) >= std::min(whole, 60 * 40),
                         qPrintable(QStringLiteral("%1 in %2").arg(name, window->objectName())));
            }
        }
    }

    void numberBoxFiltersKeysAndShowsAsTyped()
    {
        TestEnv env({4, 8});
        CreateForms();
        chooseChapter(false, 0);
        QCOMPARE(editor<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("12"));
        // The box drops keys that are not digits, so 'x3-' becomes 3. A leading zero is removed,
        // so '007' shows as 7.
        typeNumber(QStringLiteral("x3-"));
        QCOMPARE(editorNumber(), QStringLiteral("3"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第3题"));
        typeNumber(QStringLiteral("007"));
        QCOMPARE(editorNumber(), QStringLiteral("7"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第7题"));

        // 1 on the way to 12 shows question 1; straight to the last leaves btnPrev off.
        typeNumber(QStringLiteral("1"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第1题"));
        QTest::keyClicks(editor<QLineEdit>(QStringLiteral("edtTestID")), QStringLiteral("2"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第12题"));
        // On the last of 12 questions reached by typing, Prev and Next both end up disabled.
        QVERIFY(!editor(QStringLiteral("btnPrev"))->isEnabled());
        QVERIFY(!editor(QStringLiteral("btnNext"))->isEnabled());

        // A missing number (99, after 9 on the way): message for about five
        // ticks, the fields keep question 9.
        typeNumber(QStringLiteral("99"));
        QGroupBox *msg = editor<QGroupBox>(QStringLiteral("grpMsg"));
        QCOMPARE(msg->title(), QStringLiteral("操作提示: 不存在该题：99"));
        QCOMPARE(editorQuestion(), QStringLiteral("tb_km1_chapter1 第9题"));
        // The message survives four timer ticks and is cleared on the fifth.
        for (int i = 0; i < 4; ++i)
            frmTestModify->tmrCleanMsgTimer();
        QCOMPARE(msg->title(), QStringLiteral("操作提示: 不存在该题：99"));
        frmTestModify->tmrCleanMsgTimer();
        QCOMPARE(msg->title(), QStringLiteral("操作提示: "));

        // An empty number cannot step.
        editor<QLineEdit>(QStringLiteral("edtTestID"))->clear();
        // Next with an empty number gives one error and leaves the box empty.
        editor<QPushButton>(QStringLiteral("btnNext"))->click();
        QCOMPARE(env.dialogs.errors.size(), 1);
        QCOMPARE(editorNumber(), QString());
    }
};

QTEST_MAIN(TestBankWindows)
#include "tst_ui_bank.moc"
