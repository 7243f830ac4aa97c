#include "windowset.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"
#include "ui/mainform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/windows.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace qx40 {

namespace {

// The widest entries a port list can hold.
QList<PortEntry> widestPorts()
{
    return {
        {QStringLiteral("COM1  available"), QStringLiteral("/dev/ttyS0")},
        {QStringLiteral("COM15  (not available)"), QStringLiteral("/dev/ttyUSB1")},
        {QStringLiteral("COM16  available"), QStringLiteral("/dev/ttyUSB2")},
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
    m_windows.append({QStringLiteral("ports"), &Windows::commPortNum(main)});
    CommPortNum::setPortSource(nullptr);
    m_windows.append({QStringLiteral("open"), &Windows::openFile(main)});
    m_windows.append({QStringLiteral("save"), &Windows::saveFile(main)});
    m_windows.append({QStringLiteral("main"), &main});
    child<QPushButton>(&main, "ShowConfig")->click();
    m_windows.append({QStringLiteral("summary"), main.configurationView()});
    child<QAction>(&main, "Content")->trigger();
    m_windows.append({QStringLiteral("help"), main.helpForm()});
}

WindowSet::~WindowSet()
{
    for (const Entry &entry : std::as_const(m_windows)) {
        if (entry.window && entry.window != m_main.get())
            delete entry.window;
    }
    m_main.reset();
    QDir::setCurrent(m_previousFolder);
}

} // namespace qx40
