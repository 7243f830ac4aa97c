// Renders each window to FOLDER/<window>.png.
#include "ui/configurationview.h"
#include "ui/helpform.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {
bool render(QWidget *window, const QDir &folder, const QString &name)
{
    window->show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        QTextStream(stderr) << "Cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: qx40-snapshots FOLDER\n";
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "Cannot create " << folder.path() << '\n';
        return 1;
    }

    qx40::MainForm form;
    bool ok = render(&form, folder, QStringLiteral("main"));
    form.ShowConfig_Click();
    ok = render(form.configurationView(), folder, QStringLiteral("summary")) && ok;
    form.Content_Click();
    ok = render(form.helpForm(), folder, QStringLiteral("help")) && ok;
    delete form.helpForm();
    return ok ? 0 : 1;
}
