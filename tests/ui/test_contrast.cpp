// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawntext.h"

#include "support/recordingmessageboxes.h"
#include "texts/usertexts.h"
#include "ui/messageboxes.h"
#include "ui/uploadbutton.h"
#include "windowset.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>

using namespace qx40;

namespace {

// The least ratio of text to background any measured text may have; every text below it is
// collected as unreadable.
constexpr double kLeastContrast = 4.5;

// Light and Dark install fixed palettes. Platform resets to the default. DarkScheme asks the
// platform for a dark colour scheme, on Qt 6.8 or later, and then resets.
enum class Palette { Light, Dark, Platform, DarkScheme };

// Fusion's own light colours, whatever the desktop theme gives.
QPalette lightPalette()
{
    // QPalette built from one colour derives the other roles from it; only Base and the highlight
    // pair are set on top.
    QPalette palette(QColor(239, 239, 239));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// A dark desktop's colours, as KDE's Breeze Dark gives them to every program.
QPalette darkPalette()
{
    QPalette palette(QColor(49, 54, 59));
    const QColor ink(252, 252, 252);
    // One near-white ink serves every text role, including tooltips.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText,
          QPalette::ToolTipText})
        palette.setColor(role, ink);
    palette.setColor(QPalette::Base, QColor(27, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::ToolTipBase, QColor(49, 54, 59));
    palette.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    // Disabled texts get a dimmer grey so they stay apart from enabled ones.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, QColor(110, 113, 116));
    return palette;
}

bool isDark(const QPalette &palette)
{
    // A palette counts as dark when its window is less light than its text, as with the grey
    // window and near-white ink of darkPalette.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

// Gives the running windows the palette, as a desktop changing its colours does.
void applyPalette(Palette palette)
{
    switch (palette) {
    case Palette::Light:
        QApplication::setPalette(lightPalette());
        break;
    case Palette::Dark:
        QApplication::setPalette(darkPalette());
        break;
    case Palette::Platform:
        // The default palette hands the colours back to the platform theme.
        QApplication::setPalette(QPalette());
        break;
    case Palette::DarkScheme: {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QStyleHints *hints = QGuiApplication::styleHints();
        // The spy is made before the request, so a change signalled during the call is not missed.
        QSignalSpy changed(hints, &QStyleHints::colorSchemeChanged);
        hints->setColorScheme(Qt::ColorScheme::Dark);
        // A theme that takes the request may answer from the event loop.
        if (hints->colorScheme() != Qt::ColorScheme::Dark)
            changed.wait(1000);
        // Resetting the palette lets the widgets take the colours that follow from the new scheme.
        QApplication::setPalette(QPalette());
#endif
        break;
    }
    }
}

QString describe(const QString &window, const DrawnText &text)
{
    // Gives text such as "main/NameLabel #000000 on #ffffff: 21.0:1", with the contrast to one
    // decimal.
    return QStringLiteral("%1/%2 %3 on %4: %5:1")
        .arg(window, text.control, text.ink.name(), text.behind.name())
        .arg(text.contrast, 0, 'f', 1);
}

// A shown window, waited for.
bool shown(QWidget *window)
{
    window->show();
    // Waiting matters because the measurements read pixels, which exist only once the window is
    // exposed.
    return QTest::qWaitForWindowExposed(window);
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

    // A sample text the program refused would show a box.
    RecordingMessageBoxes m_boxes;

private slots:
    // Fixing the Fusion style keeps the pixel measurements independent of the desktop's own style.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void cleanup()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Undoes both the scheme request and the palette, so each data row starts from the
        // platform defaults.
        QGuiApplication::styleHints()->unsetColorScheme();
#endif
        QApplication::setPalette(QPalette());
    }

    // Every text of every window, the Upload button in its colours and a message box, measured
    // on its pixels against what is behind it.
    void everyTextReads_data()
    {
        QTest::addColumn<Palette>("palette");
        QTest::newRow("light") << Palette::Light;
        QTest::newRow("dark") << Palette::Dark;
        QTest::newRow("platform") << Palette::Platform;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QTest::newRow("dark colour scheme") << Palette::DarkScheme;
#endif
    }

    void everyTextReads()
    {
        QFETCH(Palette, palette);
        const WindowSet set;
        QVERIFY(set.isValid());
        // The windows exist before the palette changes, so they must follow a change made while
        // they are open.
        applyPalette(palette);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (palette == Palette::DarkScheme &&
            QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Dark)
            QSKIP("This platform takes no colour scheme from the program.");
#endif
        // For every fixed palette, its darkness must match the request: only Light is light.
        if (palette != Palette::Platform)
            QCOMPARE(isDark(QApplication::palette()), palette != Palette::Light);
        // Run under a desktop theme, the test is told which palette the theme gives.
        const QString expected = qEnvironmentVariable("QX40_TEST_PALETTE");
        // The platform palette is only checked when the environment names what the theme should
        // give.
        if (palette == Palette::Platform && !expected.isEmpty())
            QCOMPARE(QString::fromLatin1(isDark(QApplication::palette()) ? "dark" : "light"),
                     expected);
        const QString paletteName = QString::fromLatin1(QTest::currentDataTag());

        QStringList unreadable;
        // Collects every text below the threshold for a window, and logs its lowest text even when
        // all pass, so the margin shows in the output.
        const auto measure = [&](const QString &name, QWidget *window) {
            const QList<DrawnText> texts = drawnTexts(window);
            QVERIFY2(!texts.isEmpty(), qPrintable(name));
            const DrawnText *least = &texts.first();
            for (const DrawnText &text : texts) {
                if (text.contrast < least->contrast)
                    least = &text;
                if (text.contrast < kLeastContrast)
                    unreadable << describe(name, text);
            }
            qInfo().noquote() << paletteName << describe(name, *least);
        };
        QWidget *main = nullptr;
        for (const WindowSet::Entry &entry : set.windows()) {
            QVERIFY(shown(entry.window));
            measure(entry.name, entry.window);
            // The main window is kept to show the Upload button states and to parent the message
            // box.
            if (entry.name == QLatin1String("main"))
                main = entry.window;
        }
        QVERIFY(main);
        auto *upload = main->findChild<QPushButton *>(QStringLiteral("UploadButton"));
        // Each Upload button state repaints the main window, which is then measured again.
        showUploadButtonState(upload, UploadButtonState::Uploading);
        measure(QStringLiteral("main uploading"), main);
        showUploadButtonState(upload, UploadButtonState::Failed);
        measure(QStringLiteral("main failed"), main);

        QMessageBox box(main);
        // Goes through the program's own message box setup, with a Yes/No/Cancel save prompt, so
        // the box's texts and buttons are measured as the program shows them.
        setUpMessageBox(
            box, {QStringLiteral("Save"), quitPromptText(), MessageBoxes::Buttons::YesNoCancel});
        QVERIFY(shown(&box));
        measure(QStringLiteral("message"), &box);
        QCOMPARE(m_boxes.shown.size(), 0);
        // Reports every failing text at once rather than stopping at the first.
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
    }

    // The backdrops, the white lists and buttons and the Upload button's green and red stay
    // what they are on a dark desktop.
    void layoutColoursStay_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("face");
        // Plain rows use Idle and an invalid face, which means no state change and no hue check.
        const auto row = [](const char *window, const char *control) {
            QTest::addRow("%s %s", window, control)
                << window << control << int(UploadButtonState::Idle) << QColor();
        };
        row("ports", "Label1");
        row("ports", "PortStatus");
        row("open", "Label1");
        row("open", "PatternSelector");
        row("open", "CancelButton");
        row("save", "Label3");
        row("main", "BaudRateLabel");
        row("main", "NameLabel");
        row("summary", "CloseButton");
        row("help", "HelpText");
        // Upload rows set a state and expect its face: green while uploading, red after a failure.
        QTest::newRow("main upload under way")
            << "main"
            << "UploadButton" << int(UploadButtonState::Uploading) << QColor(0, 255, 0);
        QTest::newRow("main upload failed")
            << "main"
            << "UploadButton" << int(UploadButtonState::Failed) << QColor(255, 0, 0);
    }

    void layoutColoursStay()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, state);
        QFETCH(QColor, face);
        const WindowSet set;
        QWidget *shownWindow = nullptr;
        for (const WindowSet::Entry &entry : set.windows()) {
            if (entry.name == window)
                shownWindow = entry.window;
        }
        // A window name absent from the set leaves shownWindow null and fails here.
        QVERIFY(shownWindow && shown(shownWindow));
        auto *measured = shownWindow->findChild<QWidget *>(control);
        QVERIFY(measured);
        // Only rows with a valid face switch the Upload button's state.
        if (auto *upload = qobject_cast<QPushButton *>(measured); upload && face.isValid())
            showUploadButtonState(upload, UploadButtonState(state));

        applyPalette(Palette::Light);
        const QColor light = drawnText(shownWindow, measured).middle;
        applyPalette(Palette::Dark);
        const QColor dark = drawnText(shownWindow, measured).middle;
        // The control must draw the same colour under both palettes, so it keeps its own colours
        // on a dark desktop.
        QCOMPARE(dark.name(), light.name());
        if (face.isValid()) {
            // The style shades the face, but its hue stays, and strong.
            const int turn = qAbs(dark.hue() - face.hue());
            QVERIFY2(qMin(turn, 360 - turn) <= 10 && dark.saturation() >= 100,
                     qPrintable(dark.name()));
        }
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
