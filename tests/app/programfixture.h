// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/startup.h"
#include "support/filecontents.h"
#include "support/pickentry.h"
#include "support/recordingmessageboxes.h"
#include "support/smallwindowcontrols.h"
#include "support/tempworkingdir.h"
#include "support/windowhelpers.h"
#include "ui/commportnum.h"
#include "ui/mainform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Counts the program's requests to quit, as it makes them once its last window has closed.
class QuitRequests : public QObject
{
public:
    int count = 0;

    QuitRequests() { qApp->installEventFilter(this); }
    ~QuitRequests() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            ++count;
        return false;
    }
};

// Runs the steps one after another inside QApplication::exec(), the program's own event loop,
// which returns when the program ends. Gives, for each step run, the quit requests made by the
// time the event loop came round to the next step, or to its end.
inline QList<int> quitRequestsAfterSteps(const QList<std::function<void()>> &steps)
{
    QuitRequests requests;
    QList<int> counts;
    int run = 0;
    std::function<void()> next = [&] {
        if (run > 0)
            counts << requests.count;
        if (run == steps.size())
            return;
        steps[run++]();
        QTimer::singleShot(0, qApp, next);
    };
    QTimer::singleShot(0, qApp, next);
    // Only a program that never ends meets this.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, qApp, [] { QApplication::quit(); });
    stuck.start(20000);
    QApplication::exec();
    if (counts.size() < run)
        counts << requests.count;
    return counts;
}

// The whole program started in an empty working directory, its message boxes answered.
struct ProgramFixture
{
    TempWorkingDir dir;
    RecordingMessageBoxes boxes;
    qx40::UploadTimings timings;
    QPointer<qx40::MainForm> main;
    QPointer<qx40::CommPortNum> commPortNum;

    explicit ProgramFixture(bool startNow = true)
    {
        if (startNow)
            start();
    }
    ~ProgramFixture() { destroyWindows(); }

    void start()
    {
        const qx40::StartedWindows started = qx40::start(timings);
        main = started.mainForm;
        commPortNum = started.portWindow;
    }

    static void destroyWindows()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget())
                windows << window;
        }
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        deletePendingWindows();
    }

    template <typename Child> Child *mainChild(const char *name) const
    {
        return main ? main->findChild<Child *>(QLatin1String(name)) : nullptr;
    }
    QPlainTextEdit *serOutText() const { return mainChild<QPlainTextEdit>("SerOutText"); }

    void pickPort(const QString &entry) { pickEntry(portList(commPortNum), entry); }
    void pickInOpenFile(const QString &entry)
    {
        qx40::OpenFile *chooser = main->dialogs().existingOpenChooser();
        QVERIFY(chooser && chooser->isVisible());
        pickEntry(configurationList(chooser), entry);
    }
    // From the port window to the main window with a new configuration.
    void startWithNewConfiguration(const QString &portEntry)
    {
        pickPort(portEntry);
        pickInOpenFile(QStringLiteral("** Create new config file **"));
        QVERIFY(main && main->isVisible());
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    // Types a new name into the open save chooser and presses its Save button.
    void saveAs(const QString &name) const
    {
        qx40::SaveFile *chooser = main->dialogs().existingSaveChooser();
        QVERIFY(chooser && chooser->isVisible());
        QTest::keyClicks(newNameEntry(chooser), name);
        QTest::mouseClick(saveButton(chooser), Qt::LeftButton);
    }
};

// Rows for each way runCommand has of running Load or Save.
inline void addCommandWayRows()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"shortcut", "toolbar", "menu"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// Runs a file command of the main window the way a user does: "shortcut", "toolbar" or "menu".
inline void runCommand(qx40::MainForm *main, const QString &command, const QString &how)
{
    static const QHash<QString, std::pair<Qt::Key, QString>> kCommands = {
        {QStringLiteral("New"), {Qt::Key_N, QStringLiteral("NewFile")}},
        {QStringLiteral("Load"), {Qt::Key_L, QStringLiteral("OpenFile")}},
        {QStringLiteral("Save"), {Qt::Key_S, QStringLiteral("SaveFile")}},
        {QStringLiteral("Quit"), {Qt::Key_Q, QString()}},
    };
    const auto [key, toolButton] = kCommands.value(command);
    if (how == QLatin1String("shortcut")) {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, key, Qt::ControlModifier);
    } else if (how == QLatin1String("toolbar")) {
        auto *toolbar = main->findChild<QWidget *>(QStringLiteral("FileToolbar"));
        QVERIFY(toolbar);
        auto *button = toolbar->findChild<QWidget *>(toolButton);
        QVERIFY2(button, qPrintable(command));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        auto *action = main->findChild<QAction *>(command);
        QVERIFY2(action, qPrintable(command));
        action->trigger();
    }
}
