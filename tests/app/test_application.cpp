// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/startup.h"
#include "model/constants.h"
#include "support/fakeports.h"
#include "ui/commportnum.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

using namespace qx40;

namespace {

// Sets or clears an environment variable for one scope.
class EnvironmentVariable
{
public:
    // Remembers the old value and whether the variable was set at all, so the destructor can undo
    // the change exactly. A null value unsets the variable, while an empty but non-null one sets
    // it to empty, which the "empty DISPLAY" row relies on.
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the earlier state: a variable that was set, even to an empty value, gets its old
    // value back, and one that was not set is removed again.
    ~EnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed in
    // the tests do.
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// This process's environment with no display and no platform chosen.
QProcessEnvironment environmentWithoutDisplay()
{
    // Starts from the test process's own environment and strips all three variables, so the child
    // finds no X server, no Wayland socket and no forced platform, whatever the machine running
    // the tests has set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void theDesktopKnowsTheProgramAndEveryWindowHasItsIcon()
    {
        // The names, version, desktop file name and icon read below are only set once this has
        // run.
        setUpApplication();
        QCOMPARE(QApplication::applicationName(), QStringLiteral("qx40"));
        QCOMPARE(QApplication::organizationName(), QStringLiteral("QX-40"));
        QCOMPARE(QApplication::applicationVersion(), QLatin1String(SoftwareVersion));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("qx40"));

        const QIcon icon = QApplication::windowIcon();
        // Each listed size must be one the icon offers itself, not one scaled from another, and
        // must also give a real pixmap; the failure message names the size that is missing.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            QVERIFY(!icon.pixmap(size).isNull());
        }

        // The fixed port list is installed before start() builds the port window and removed right
        // after, so that later tests see the default source again.
        CommPortNum::setPortSource([] { return kFakePorts; });
        const StartedWindows windows = start();
        CommPortNum::setPortSource(nullptr);
        // Equal cache keys show that both windows carry the application's icon itself, not a
        // separately loaded one.
        for (QWidget *window : QList<QWidget *>{windows.portWindow, windows.mainForm})
            QCOMPARE(window->windowIcon().cacheKey(), icon.cacheKey());
        // The port window goes with the main window, which owns it.
        delete windows.mainForm;
    }

    // In every row a null QByteArray unsets that variable. Only a forced platform, a non-empty
    // DISPLAY or a WAYLAND_DISPLAY counts as a display.
    void aMissingDisplayIsFound_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<bool>("missing");
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << true;
        // An empty DISPLAY counts as no display, the same as an unset one.
        QTest::newRow("empty DISPLAY") << QByteArray() << QByteArray("") << QByteArray() << true;
        QTest::newRow("X") << QByteArray() << QByteArray(":0") << QByteArray() << false;
        QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                 << false;
        // A platform that needs no display server, such as offscreen, is enough even with neither
        // display variable set.
        QTest::newRow("offscreen")
            << QByteArray("offscreen") << QByteArray() << QByteArray() << false;
    }

    void aMissingDisplayIsFound()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows always has its desktop");
#endif
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(bool, missing);
        // The three guards restore the test process's environment when the function returns, so
        // the other rows and tests are unaffected.
        const EnvironmentVariable a("QT_QPA_PLATFORM", platform);
        const EnvironmentVariable b("DISPLAY", display);
        const EnvironmentVariable c("WAYLAND_DISPLAY", wayland);
        // An empty reason means a display was found, and any text means one is missing.
        QCOMPARE(!missingDisplayReason().isEmpty(), missing);
    }

    void withoutADisplayTheProgramSaysSoAndEnds_data()
    {
        // The first row is caught by the program's own check before the toolkit starts; the second
        // passes that check because DISPLAY is set, and fails only when the toolkit tries to
        // connect.
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none set") << QByteArray() << QStringLiteral("No display");
        // A display named but with no server behind it: found only as the toolkit starts.
        QTest::newRow("unreachable")
            << QByteArray(":9871") << QStringLiteral("the display :9871 could not be opened");
    }

    void withoutADisplayTheProgramSaysSoAndEnds()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows always has its desktop");
#endif
        QFETCH(QByteArray, display);
        QFETCH(QString, expected);
        // No X socket may exist for display 9871, otherwise the "unreachable" row would reach a
        // real server and the program would not end.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X9871")));
        QProcessEnvironment environment = environmentWithoutDisplay();
        // For the "none set" row the variable stays removed, as environmentWithoutDisplay left it.
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        QProcess program;
        program.setProcessEnvironment(environment);
        // Runs the built program named by QX40_PROGRAM as a separate process, since a missing
        // display ends that whole process.
        program.start(QStringLiteral(QX40_PROGRAM), {});
        // waitForFinished returns false after 60 seconds, which fails the test instead of hanging
        // it.
        QVERIFY(program.waitForFinished(60000));
        // Ended by itself, not by the toolkit's abort.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Exit code 1 together with a normal exit status means the program reported the problem
        // and ended on its own.
        QCOMPARE(program.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(error.contains(expected), qPrintable(error));
    }

    // The manual page is made from these at build time, where there may be no display.
    void helpAndVersionNeedNoDisplay_data()
    {
        // The argument string is split on spaces, so one row can pass several arguments.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("Usage: qx40 ");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("Usage: qx40 ");
        QTest::newRow("--version")
            << QStringLiteral("--version")
            << QStringLiteral("qx40 %1\nCopyright (C) 2026 QX-40 Utility Team\nLicense "
                              "GPL-3.0-or-later: GNU GPL version 3 or later")
                   .arg(QLatin1String(SoftwareVersion));
        // "-reverse" is a Qt toolkit option; --help must still be recognised when it comes after
        // it.
        QTest::newRow("after a toolkit option")
            << QStringLiteral("-reverse --help") << QStringLiteral("Usage: qx40 ");
    }

    void helpAndVersionNeedNoDisplay()
    {
#ifndef Q_OS_UNIX
        QSKIP("A windowed program on Windows has no terminal to print to");
#endif
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QProcess program;
        program.setProcessEnvironment(environmentWithoutDisplay());
        program.start(QStringLiteral(QX40_PROGRAM), argument.split(QLatin1Char(' ')));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        // Only the start of the output is compared, so the rest of the help text can change
        // freely.
        QVERIFY2(output.startsWith(expected), qPrintable(output));
        // Any warning on standard error, such as one about the display, fails the row.
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
