// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowface.h"

#include <QFile>
#include <QFontDatabase>

namespace qx40 {

namespace {

// Where Debian's fonts-wine puts its faces.
const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts/");

const QString kPlainFace = QStringLiteral("Sans Serif");

QString &chosenFamily()
{
    static QString family;
    return family;
}

} // namespace

QList<WindowFace> windowFaceCandidates()
{
#ifdef Q_OS_WIN
    // Windows' own MS Sans Serif is a face of bitmap strikes, and what stands in for it varies
    // (Wine offers a scalable one of other widths). Tahoma is on every Windows, with the
    // widths the layout is measured in on Linux too.
    return {{QStringLiteral("Tahoma"), {}}};
#endif
    // fonts-wine's MS Sans Serif is no use here: of its bitmap strikes the toolkit offers the
    // 13-pixel one alone, for every size. Its Tahoma has MS Sans Serif's widths and scales to
    // every size; its bold file is drawn as thin as the regular, so the bold is made from the
    // regular glyphs instead (see windowFont()).
    return {
        {QStringLiteral("MS Sans Serif"), {}},
        {QStringLiteral("Tahoma"), {kWineFonts + QStringLiteral("tahoma.ttf")}},
    };
}

bool loadWindowFace(const WindowFace &face)
{
    if (!QFontDatabase::families().contains(face.family)) {
        for (const QString &file : face.files) {
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        }
    }
    // A face of bitmap strikes would draw every size at the few it holds.
    return QFontDatabase::families().contains(face.family) &&
           QFontDatabase::isSmoothlyScalable(face.family);
}

QString windowFaceFamily()
{
    QString &family = chosenFamily();
    if (family.isEmpty()) {
        family = kPlainFace;
        for (const WindowFace &face : windowFaceCandidates()) {
            if (loadWindowFace(face)) {
                family = face.family;
                break;
            }
        }
    }
    return family;
}

void setWindowFaceFamily(const QString &family)
{
    chosenFamily() = family;
}

} // namespace qx40
