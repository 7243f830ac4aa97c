// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-snapshots FOLDER: renders every window to FOLDER/<window>.png in the face the program
// uses. qx40-snapshots --measure [FONT-FILE | FAMILY]...: for each face, prints every text of
// every window with the pixels it needs and the room its control gives it. Run both with
// QT_QPA_PLATFORM=offscreen.
#include "ui/textfit.h"
#include "ui/windowface.h"
#include "windowset.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextStream>

using namespace qx40;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int render(const QString &path)
{
    // Absolute: the window set works in a folder of its own.
    QDir folder(QFileInfo(path).absoluteFilePath());
    if (!folder.mkpath(QStringLiteral("."))) {
        err() << "Cannot create " << folder.path() << '\n';
        return 1;
    }
    out() << "face " << windowFaceFamily() << '\n';
    const WindowSet set;
    bool ok = set.isValid();
    for (const WindowSet::Entry &entry : set.windows()) {
        entry.window->show();
        QApplication::processEvents();
        const QString file = folder.absoluteFilePath(entry.name + QStringLiteral(".png"));
        // Best compression: the pictures are kept in the repository.
        if (!entry.window->grab().save(file, "PNG", 0)) {
            err() << "Cannot write " << file << '\n';
            ok = false;
            continue;
        }
        out() << file << '\n';
    }
    return ok ? 0 : 1;
}

// Returns the number of texts that do not fit.
int measure(const QString &family)
{
    setWindowFaceFamily(family);
    const WindowSet set;
    int overflows = 0;
    int tightest = INT_MAX;
    out() << "== " << family << '\n';
    for (const WindowSet::Entry &entry : set.windows()) {
        for (const TextFit &fit : textFits(entry.window)) {
            const int spare = fit.room - fit.needed;
            tightest = qMin(tightest, spare);
            if (!fit.fits())
                ++overflows;
            out() << (fit.fits() ? "   " : "!! ") << entry.name << '/' << fit.control << " \""
                  << fit.text.left(30) << "\" " << (fit.wrapped ? "height " : "width ")
                  << fit.needed << '/' << fit.room << '\n';
        }
    }
    const QFont sample(family);
    out() << "-- " << family << " (matched " << QFontInfo(sample).family() << "): " << overflows
          << " texts do not fit; least room to spare " << tightest << " px\n";
    return overflows;
}

int measureAll(const QStringList &arguments)
{
    QStringList families;
    for (const QString &argument : arguments) {
        if (QFileInfo(argument).isFile()) {
            const int id = QFontDatabase::addApplicationFont(argument);
            const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
            if (loaded.isEmpty())
                err() << "Cannot load " << argument << '\n';
            for (const QString &family : loaded) {
                if (!families.contains(family))
                    families << family;
            }
        } else {
            families << argument;
        }
    }
    if (families.isEmpty()) {
        for (const WindowFace &face : windowFaceCandidates()) {
            if (loadWindowFace(face))
                families << face.family;
        }
        families << QStringLiteral("Sans Serif");
    }
    int failing = 0;
    for (const QString &family : std::as_const(families))
        failing += measure(family) > 0 ? 1 : 0;
    return failing == families.size() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--measure"))
        return measureAll(arguments.mid(1));
    if (arguments.size() != 1) {
        err() << "usage: qx40-snapshots FOLDER | --measure [FONT-FILE | FAMILY]...\n";
        return 2;
    }
    return render(arguments.first());
}
