// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/laptopscreen.h"
#include "ui/layout.h"
#include "ui/textfit.h"
#include "ui/windowface.h"
#include "windowset.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace qx40;

namespace {

QString describe(const QString &window, const TextFit &fit)
{
    return QStringLiteral("%1/%2 \"%3\": needs %4 px, has %5")
        .arg(window, fit.control, fit.text)
        .arg(fit.needed)
        .arg(fit.room);
}

// Every control whose face the windows set, with that face's size in points.
QList<const QWidget *> facedControls(const QWidget *window)
{
    QList<const QWidget *> controls;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        // The version label keeps the toolkit's own font.
        if (control->window() == window && control->property(kLayoutRectProperty).isValid() &&
            control->testAttribute(Qt::WA_SetFont) &&
            control->objectName() != QLatin1String("VersionLabel"))
            controls << control;
    }
    return controls;
}

// The layout is measured in Tahoma as FreeType draws it on Linux. Windows draws Tahoma's bold
// with its own hinting, here and there a pixel wider: a label then widens by that much to show
// its whole caption.
#ifdef Q_OS_WIN
constexpr int kWidenedAtMost = 2;
#else
constexpr int kWidenedAtMost = 0;
#endif

} // namespace

class TestWindowFace : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setWindowFaceFamily(QString()); }

    void everyTextFitsItsPlaceInTheChosenFace()
    {
        QCOMPARE(windowFaceFamily(), QStringLiteral("Tahoma"));
        const WindowSet set;
        QVERIFY(set.isValid());
        QCOMPARE(set.windows().size(), 6);
        int measured = 0;
        for (const WindowSet::Entry &entry : set.windows()) {
            QVERIFY(entry.window);
            entry.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(entry.window));
            QVERIFY(!entry.window->grab().isNull());
            for (const TextFit &fit : textFits(entry.window)) {
                // A label that outgrows its place is widened, so its caption is still whole.
                const auto *label = entry.window->findChild<const QLabel *>(fit.control);
                QVERIFY2(fit.fits() || (label && !fit.wrapped && label->width() >= fit.needed &&
                                        fit.needed - fit.room <= kWidenedAtMost),
                         qPrintable(describe(entry.name, fit)));
                ++measured;
            }
            // Nothing else was widened: every control keeps the place the layout gives it.
            // A sizable window shorter than the screen gives its text the height it lacks.
            const bool sizable = entry.window->minimumSize() != entry.window->maximumSize();
            for (const QWidget *control : facedControls(entry.window)) {
                const QRect placed = layoutRect(control);
                const int widened = control->width() - placed.width();
                QVERIFY2(
                    control->x() == placed.x() &&
                        (sizable ||
                         (control->y() == placed.y() && control->height() == placed.height())) &&
                        widened >= 0 &&
                        widened <= (qobject_cast<const QLabel *>(control) ? kWidenedAtMost : 0),
                    qPrintable(entry.name + '/' + control->objectName()));
            }
        }
        // The whole texts of the lists are measured, hidden ones included.
        QVERIFY(measured > 33 + 9 + 6 + 2);
    }

    void theFaceIsDrawnAtEverySizeAndWeight()
    {
        const WindowSet set;
        QSet<int> pixelSizes;
        QSet<bool> weights;
        for (const WindowSet::Entry &entry : set.windows()) {
            for (const QWidget *control : facedControls(entry.window)) {
                const QFontInfo face(control->font());
                const QString where = entry.name + '/' + control->objectName();
                QVERIFY2(face.family() == QLatin1String("Tahoma"), qPrintable(where));
                // A face of bitmap strikes would draw every size at the one it holds.
                QVERIFY2(face.pixelSize() == qRound(control->font().pointSizeF() * 96 / 72),
                         qPrintable(where));
                QCOMPARE(face.bold(), control->font().bold());
                pixelSizes << face.pixelSize();
                weights << face.bold();
            }
        }
        // 8.25, 9.75 and 12 points at 96 dpi; bold and regular.
        QCOMPARE(pixelSizes, QSet<int>({11, 13, 16}));
        QCOMPARE(weights.size(), 2);
    }

    void theBoldIsWiderThanTheRegular()
    {
        QFont regular = uiFont(kLabelPoints);
        QFont bold = uiFont(kLabelPoints, true);
        const QString text = QStringLiteral("Send Startup String");
        const int regularWidth = QFontMetrics(regular).horizontalAdvance(text);
        const int boldWidth = QFontMetrics(bold).horizontalAdvance(text);
#ifdef Q_OS_WIN
        // Windows' own bold, set closer: wider than the regular, no wider than the layout's.
        QVERIFY2(boldWidth > regularWidth && boldWidth <= regularWidth + text.size(),
                 qPrintable(QStringLiteral("%1 against %2").arg(boldWidth).arg(regularWidth)));
#else
        // Made from the regular glyphs, the bold keeps a bold face's widths.
        QCOMPARE(boldWidth, regularWidth + int(text.size()));
#endif
    }

    void aWiderFaceWidensTheLabelsInstead()
    {
        setWindowFaceFamily(QStringLiteral("DejaVu Sans"));
        const WindowSet set;
        int widened = 0;
        for (const WindowSet::Entry &entry : set.windows()) {
            for (const QLabel *label : entry.window->findChildren<QLabel *>()) {
                if (label->wordWrap() || label->text().isEmpty())
                    continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
                if (label->width() > layoutRect(label).width())
                    ++widened;
            }
        }
        QVERIFY(widened > 0);
    }
};

// Runs on the screen QX40_TEST_SCREEN names, where it is set.
int main(int argc, char *argv[])
{
    LaptopScreen screen;
    if (qEnvironmentVariableIsSet("QX40_TEST_SCREEN") && !screen.setUp(QString()))
        return 1;
    QApplication app(argc, argv);
    TestWindowFace test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_windowface.moc"
