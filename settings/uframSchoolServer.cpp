/*
 * Provides the school-server page of the settings dialog. The constructor builds the form, calls
 * LoadSettings to fill the controls with every child's signals blocked, and only then connects the
 * edits. From then on, each change goes through SettingChange, which writes the whole settings
 * record, redraws the state label and emits Written. ShowProblem enables the test button only for
 * a configured, problem-free setting. btnTestClick pings the server asynchronously, guarded by
 * FTesting. Migration is offered only to an administrator of the current school session, which
 * ShowSessionState checks again on every show or activation.
 */
#include "settings/uframSchoolServer.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/Postgres/PgPing.h"
#include "AHelper/SqliteHelper.h"
#include "users/SchoolMigration.h"
#include "users/SchoolSession.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <list>

namespace {

// The TLS modes of the connection, with what they mean for the school.
const std::pair<const char *, const char *> kSslModes[] = {
    {"disable", "不加密"},
    {"allow", "服务器要求时才加密"},
    {"prefer", "尽量加密，不验证服务器"},
    {"require", "必须加密，不验证服务器"},
    {"verify-ca", "必须加密，并用证书验证服务器"},
    {"verify-full", "必须加密，并验证证书和服务器名称"},
};

// A far host may let the check wait this long.
constexpr int kTestTimeoutSeconds = 3;

// Sets both the object name and the accessible name, then returns the same pointer, so a control
// can be created and named in one expression.
template <typename T>
T *named(T *control, const QString &name, const QString &label)
{
    control->setObjectName(name);
    control->setAccessibleName(label);
    return control;
}

}  // namespace

TframSchoolServer::TframSchoolServer(QWidget *parent) : QGroupBox(QStringLiteral("学校服务器"), parent)
{
    setObjectName(QStringLiteral("grpSchool"));
    auto *form = new QFormLayout(this);

    edtHost = named(new QLineEdit, QStringLiteral("edtSchoolHost"), QStringLiteral("服务器地址："));
    edtHost->setPlaceholderText(QStringLiteral("不填：考生数据保存在本机"));
    form->addRow(QStringLiteral("服务器地址："), edtHost);
    edtPort = named(new QSpinBox, QStringLiteral("edtSchoolPort"), QStringLiteral("端口："));
    // The range covers all valid TCP ports, so the spin box can never hold 0.
    edtPort->setRange(1, 65535);
    form->addRow(QStringLiteral("端口："), edtPort);
    edtDatabase = named(new QLineEdit, QStringLiteral("edtSchoolDatabase"), QStringLiteral("数据库："));
    form->addRow(QStringLiteral("数据库："), edtDatabase);
    cbbSslMode = named(new QComboBox, QStringLiteral("cbbSchoolSslMode"), QStringLiteral("加密方式："));
    // The visible text is the description followed by the mode in brackets, while the item data
    // holds the bare mode. Settings reads the data, so only the mode string is stored.
    for (const auto &[mode, text] : kSslModes)
        cbbSslMode->addItem(QStringLiteral("%1（%2）").arg(QString::fromUtf8(text), QLatin1String(mode)), QLatin1String(mode));
    form->addRow(QStringLiteral("加密方式："), cbbSslMode);

    edtCert = named(new QLineEdit, QStringLiteral("edtSchoolCert"), QStringLiteral("服务器证书："));
    btnBrowse = named(new QPushButton(QStringLiteral("浏览…")), QStringLiteral("btnSchoolCert"), QStringLiteral("浏览服务器证书文件"));
    auto *certRow = new QHBoxLayout;
    certRow->addWidget(edtCert, 1);
    certRow->addWidget(btnBrowse);
    form->addRow(QStringLiteral("服务器证书："), certRow);

    btnTest = named(new QPushButton(QStringLiteral("测试连接")), QStringLiteral("btnSchoolTest"), QStringLiteral("测试连接"));
    btnMigrate = named(new QPushButton(QStringLiteral("迁移本机数据到服务器…")), QStringLiteral("btnSchoolMigrate"),
                       QStringLiteral("迁移本机数据到服务器"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addWidget(btnMigrate);
    buttons->addStretch();
    form->addRow(buttons);
    // The label shows what is wrong, or the result of the last check; a
    // screen reader reads its text (it has no fixed name).
    lblState = new QLabel;
    lblState->setObjectName(QStringLiteral("lblSchoolState"));
    lblState->setWordWrap(true);
    lblState->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    form->addRow(lblState);

    // The controls are filled before the change signals are connected, so loading writes nothing
    // back.
    LoadSettings();
    connect(edtHost, &QLineEdit::textChanged, this, &TframSchoolServer::SettingChange);
    connect(edtPort, &QSpinBox::valueChanged, this, &TframSchoolServer::SettingChange);
    connect(edtDatabase, &QLineEdit::textChanged, this, &TframSchoolServer::SettingChange);
    connect(cbbSslMode, &QComboBox::currentIndexChanged, this, &TframSchoolServer::SettingChange);
    connect(edtCert, &QLineEdit::textChanged, this, &TframSchoolServer::SettingChange);
    connect(btnBrowse, &QPushButton::clicked, this, &TframSchoolServer::btnBrowseClick);
    connect(btnTest, &QPushButton::clicked, this, &TframSchoolServer::btnTestClick);
    connect(btnMigrate, &QPushButton::clicked, this, &TframSchoolServer::btnMigrateClick);
    // Sets the first state of the migration button; event() refreshes it later.
    ShowSessionState();
}

void TframSchoolServer::LoadSettings()
{
    // Filling the controls writes nothing back.
    std::list<QSignalBlocker> blockers;
    for (QWidget *w : findChildren<QWidget *>())
        blockers.emplace_back(w);
    const SchoolSettings s = ReadSchoolSettings();
    edtHost->setText(s.host);
    edtPort->setValue(s.port);
    edtDatabase->setText(s.database);
    // The stored mode is trimmed before the lookup, so " require" still selects the require item.
    int mode = cbbSslMode->findData(s.sslMode.trimmed());
    if (mode < 0) {
        // A mode written by hand that the connection does not know stays
        // visible, with the page saying what is wrong with it.
        cbbSslMode->addItem(s.sslMode, s.sslMode);
        // Example: an unknown mode "strict" becomes a seventh item with index count() - 1 = 6, and
        // its text and data are both "strict".
        mode = cbbSslMode->count() - 1;
    }
    cbbSslMode->setCurrentIndex(mode);
    edtCert->setText(s.sslRootCert);
    // Called explicitly because the blocked signals did not trigger SettingChange.
    ShowProblem();
}

SchoolSettings TframSchoolServer::Settings() const
{
    SchoolSettings s;
    // Host, database and certificate are trimmed, so spaces typed around them are never stored.
    s.host = edtHost->text().trimmed();
    s.port = edtPort->value();
    s.database = edtDatabase->text().trimmed();
    s.sslMode = cbbSslMode->currentData().toString();
    s.sslRootCert = edtCert->text().trimmed();
    return s;
}

void TframSchoolServer::SettingChange()
{
    // Writes the whole record on every keystroke in any field.
    WriteSchoolSettings(Settings());
    ShowProblem();
    emit Written();
}

void TframSchoolServer::ShowProblem()
{
    const SchoolSettings s = Settings();
    const QString problem = s.Problem();
    // With no server configured, the label states that data stays local instead of showing a
    // problem text.
    if (!s.Configured())
        lblState->setText(QStringLiteral("未设置服务器：考生、成绩和答题记录保存在本机。"));
    else
        lblState->setText(problem);
    // Testing needs a configured server and an empty problem text, e.g. a host with an unknown SSL
    // mode keeps the button disabled.
    btnTest->setEnabled(s.Configured() && problem.isEmpty());
}

void TframSchoolServer::btnBrowseClick()
{
    const QString file = CurrentDialogs().OpenFile(QStringLiteral("选择服务器证书文件"),
                                                   QStringLiteral("证书文件 (*.crt *.pem *.cer);;所有文件 (*)"));
    if (file.isEmpty())
        return;
    // A file in the program's folder is kept relative to it, so the folder
    // can move to another computer with its settings.
    const QString relative = QDir(AppDir()).relativeFilePath(file);
    edtCert->setText(relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative) ? QDir::cleanPath(file) : relative);
}

void TframSchoolServer::btnTestClick()
{
    const SchoolSettings s = Settings();
    // Rechecked here because the method can be called directly, not only through the button.
    if (!s.Configured() || !s.Problem().isEmpty() || FTesting)
        return;
    // Both arguments are empty, so the check only asks whether the server answers.
    PgConnectParams params = s.ConnectParams(QString(), QByteArray());
    // The timeout applies only to this check.
    params.connectTimeoutSeconds = kTestTimeoutSeconds;
    // The button stays enabled (a keyboard user keeps their place); a click
    // while the check runs does nothing.
    FTesting = true;
    lblState->setText(QStringLiteral("正在测试连接……"));
    // The server name is captured now, so the result names the server that was actually tested,
    // even if the fields change while waiting.
    const QString server = s.ServerId();
    // The callback clears FTesting and reports. An empty problem string means the server answered;
    // otherwise the text is appended to the failure message.
    PingServerLater(params, this, [this, server](const QString &problem) {
        FTesting = false;
        if (problem.isEmpty())
            lblState->setText(QStringLiteral("连接成功：学校服务器 %1 有应答。").arg(server));
        else
            lblState->setText(QStringLiteral("无法连接学校服务器 %1，请检查地址、端口和网络。（%2）").arg(server, problem));
    });
}

void TframSchoolServer::ShowSessionState()
{
    const SchoolSession *session = CurrentSchoolSession();
    // Enabled only with an open school session whose user is an administrator.
    btnMigrate->setEnabled(session && session->IsAdministrator());
    btnMigrate->setToolTip(btnMigrate->isEnabled() ? QStringLiteral("把本机的考生、成绩、答题记录和收藏复制到学校服务器")
                                                   : QStringLiteral("以管理员身份登录学校服务器后可用"));
}

// Show and window activation both refresh the migration button; every event is then passed on to
// QGroupBox.
bool TframSchoolServer::event(QEvent *event)
{
    // Someone may have logged in or out while the dialog was away.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        ShowSessionState();
    return QGroupBox::event(event);
}

void TframSchoolServer::btnMigrateClick()
{
    SchoolSession *session = CurrentSchoolSession();
    // The session is checked again at click time, because it may have changed since the button was
    // last enabled.
    if (!session || !session->IsAdministrator()) {
        ShowInfo(kAdministratorOnlyMessage);
        ShowSessionState();
        return;
    }
    // ShowConfirm returns false when the user declines, and nothing is copied.
    if (!ShowConfirm(QStringLiteral("将本机的考生、成绩、答题记录和收藏复制到学校服务器 %1。\r\r"
                                    "同名考生合并为一人，身份证号不同的同名考生不复制并在报告中列出；"
                                    "再次迁移不会重复复制。\r\r是否继续？")
                         .arg(session->ServerId())))
        return;
    MigrationReport report;
    // RunAction's result decides whether the report is shown; when it returns false, the report
    // stays empty and unused.
    const bool done = RunAction([&] {
        // The busy cursor goes before an error box shows.
        struct Busy {
            // The cursor is restored by the destructor, so it comes back whether MigrateToServer
            // returns normally or throws.
            Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~Busy() { QApplication::restoreOverrideCursor(); }
        } busy;
        // Copies from the local data file through the session's own connection.
        report = MigrateToServer(GetAppFile(kDataFile), session->Connection());
    });
    if (done)
        ShowInfo(report.Text());
}
