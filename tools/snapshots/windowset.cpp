// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowset.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/dialogs.h"
#include "ui/helpform.h"
#include "ui/mainform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qx40 {

namespace {

// The widest entries a port list can hold.
QList<PortEntry> widestPorts()
{
    return {
        {1, {ProbeResult::Free, QStringLiteral("/dev/ttyS0"), std::nullopt}},
        {15,
         {ProbeResult::InUse, QStringLiteral("/dev/ttyUSB1"),
          PortRefusal{PortRefusal::Kind::Held, QStringLiteral("/dev/ttyUSB1"), {}, {}}}},
        {16, {ProbeResult::Free, QStringLiteral("/dev/ttyUSB2"), std::nullopt}},
    };
}

template <typename T> T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

// As the upload shows it near its end.
void showUploadUnderWay(QWidget *main)
{
    child<QPushButton>(main, "UploadButton")->setText(QStringLiteral("Uploading"));
    child<QLabel>(main, "PercentLabel")->show();
    auto *percentage = child<QLabel>(main, "PercentageLabel");
    percentage->setText(QStringLiteral("100 %"));
    percentage->show();
    auto *bar = child<QProgressBar>(main, "ProgressBar");
    bar->setMaximum(100);
    bar->setValue(70);
    bar->show();
}

// Two configuration files whose names are not UTF-8, which the choosers leave out and tell of
// in a note below their controls. Windows' names are UTF-16: there the choosers have no note.
#ifdef Q_OS_UNIX
constexpr const char *kUnlistedFiles[] = {"caf\xe9.qxc", "\xff.qxc"};

QByteArray libraryPath(const QString &folder, const char *name)
{
    return QFile::encodeName(folder + QStringLiteral("/patternConfigs/")) + name;
}
#endif

void storeUnlistedFiles(const QString &folder)
{
#ifdef Q_OS_UNIX
    QDir(folder).mkpath(QStringLiteral("patternConfigs"));
    for (const char *name : kUnlistedFiles) {
        const int handle =
            ::open(libraryPath(folder, name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (handle >= 0)
            ::close(handle);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Qt's own removal of the temporary folder cannot name them.
void removeUnlistedFiles(const QString &folder)
{
#ifdef Q_OS_UNIX
    for (const char *name : kUnlistedFiles)
        ::unlink(libraryPath(folder, name).constData());
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

WindowSet::WindowSet() : m_previousFolder(QDir::currentPath())
{
    if (!m_folder.isValid())
        return;
    QDir::setCurrent(m_folder.path());
    m_main = std::make_unique<MainForm>();
    MainForm &main = *m_main;

    auto *items = child<QComboBox>(&main, "ButtonCombo");
    items->setCurrentIndex(items->count() - 1);
    showUploadUnderWay(&main);

    CommPortNum::setPortSource(widestPorts);
    m_windows.append({QStringLiteral("ports"), &main.dialogs().portWindow()});
    CommPortNum::setPortSource(nullptr);
    storeUnlistedFiles(m_folder.path());
    m_windows.append({QStringLiteral("open"), &main.dialogs().openChooser()});
    m_windows.append({QStringLiteral("save"), &main.dialogs().saveChooser()});
    m_windows.append({QStringLiteral("main"), &main});
    child<QPushButton>(&main, "ShowConfig")->click();
    m_windows.append({QStringLiteral("summary"), main.configurationView()});
    child<QAction>(&main, "Content")->trigger();
    m_windows.append({QStringLiteral("help"), main.helpForm()});
}

WindowSet::~WindowSet()
{
    // The main window takes the others with it; an open help would outlive it.
    if (m_main && m_main->helpForm())
        m_main->helpForm()->close();
    m_main.reset();
    if (m_folder.isValid())
        removeUnlistedFiles(m_folder.path());
    QDir::setCurrent(m_previousFolder);
}

} // namespace qx40
