// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "openedwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QScrollBar>

using namespace qx40;

// What a screen reader hears, read through the same interfaces the accessibility bridge reads.
namespace {

// The interface Qt gives assistive tools for object, or null when it has none for it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A missing interface reads as a placeholder, not as an empty name, so a comparison with an
// expected name fails and shows why instead of passing on two empty strings.
QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

// Every accessible object of a window, the window first.
QList<QAccessibleInterface *> accessibleTree(QWidget *window)
{
    // Breadth first: the list grows while it is read, so its size is read again on every pass and
    // children queue behind the interfaces still to visit. An interface reached twice is kept
    // once, which also ends the walk if a child leads back to an ancestor.
    QList<QAccessibleInterface *> tree{accessible(window)};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (int c = 0; c < tree[i]->childCount(); ++c) {
            if (QAccessibleInterface *child = tree[i]->child(c); child && !tree.contains(child))
                tree << child;
        }
    }
    return tree;
}

// The spoken names of whatever acts as iface's label; empty when nothing labels it, and two names
// when two labels point at it.
QStringList labelsOf(QAccessibleInterface *iface)
{
    QStringList names;
    for (const auto &relation : iface->relations(QAccessible::Label))
        names << relation.first->text(QAccessible::Name);
    return names;
}

// The labels, lists and buttons of window whose spoken name disagrees with what they show,
// and the lists that no label names.
QStringList misheard(QWidget *window, int *checked)
{
    // Only visible widgets are judged, each as one kind: a label, a list, or a button with a text;
    // anything else is passed over and not counted. A judged control counts whether it passes or
    // not, so the caller can tell a window that passed from one where nothing was compared.
    QStringList faults;
    for (QAccessibleInterface *iface : accessibleTree(window)) {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        if (!widget || !widget->isVisible())
            continue;
        const QString name = iface->text(QAccessible::Name);
        const QString where = widget->objectName() + ": ";
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // A status too long for its place is cut short on screen but heard whole.
            QString shown = label->text();
            // The ellipsis character marks a cut text. Shown "Port busy…" and heard "Port busy
            // since start": the dots are chopped and the name need only begin with "Port busy";
            // without the dots the two must be equal.
            const bool cut = shown.endsWith(QChar(0x2026));
            if (cut)
                shown.chop(1);
            if (cut ? !name.startsWith(shown) : name != shown)
                faults << where + "heard \"" + name + "\", shows \"" + label->text() + '"';
            ++*checked;
        } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
            // The name or the value may carry the shown entry, as a reader speaks either; the
            // label check below is separate, so one list can add two faults.
            const QString value = iface->text(QAccessible::Value);
            if (name != list->currentText() && value != list->currentText())
                faults << where + "heard \"" + name + "\" / \"" + value + "\", shows \"" +
                              list->currentText() + '"';
            if (labelsOf(iface).isEmpty())
                faults << where + "no label names it";
            ++*checked;
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget);
                   button && !button->text().isEmpty()) {
            // An ampersand marks the mnemonic and is not spoken: shown "&Save" must be heard
            // "Save".
            if (name != QString(button->text()).remove(QLatin1Char('&')))
                faults << where + "heard \"" + name + "\", shows \"" + button->text() + '"';
            ++*checked;
        }
    }
    return faults;
}

// Fails with every fault at once, joined by semicolons; the second check also fails a window that
// judged fewer than atLeast controls, printing how many it judged.
void verifyHeardAsShown(QWidget *window, int atLeast)
{
    int checked = 0;
    const QStringList faults = misheard(window, &checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    QVERIFY2(checked >= atLeast, qPrintable(QString::number(checked)));
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void mainWindowIsHeardAsShown();
    void valueLabelsAreHeard();
    void theCaptionNamesTheMainWindow();
    void listsAreNamedByTheirLabels();
    void smallWindowsAreHeardAsShown_data();
    void smallWindowsAreHeardAsShown();
    void portStatusIsItsName();
    void helpTextIsAFocusableReadOnlyView();
    void helpTextScrollsByKeys_data();
    void helpTextScrollsByKeys();

private:
    QWidget *openWindow(const QString &name);

    std::unique_ptr<OpenedWindow> m_opened;
};

// Runs after every test. Destroying the opened window first closes a help it left open; the
// pending deletions then run, so no window of one test is left for the next.
void TestAccessibility::cleanup()
{
    m_opened.reset();
    deletePendingWindows();
}

QWidget *TestAccessibility::openWindow(const QString &name)
{
    m_opened = std::make_unique<OpenedWindow>(name);
    return m_opened->window;
}

void TestAccessibility::mainWindowIsHeardAsShown()
{
    MainFormFixture f;
    // The startup list and its label show only for the last item.
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    QTest::keyClicks(f.serOutText, "PWR");
    // Five labels, five lists, four buttons, the window's own name among them.
    verifyHeardAsShown(&f.form, 14);
}

// The length label's spoken name follows its count: 0 at start, 3 after the three typed
// characters, 4 once one byte is inserted, and 0 again for a new configuration.
void TestAccessibility::valueLabelsAreHeard()
{
    MainFormFixture f;
    QCOMPARE(nameOf(f.form.findChild<QLabel *>("NameLabel")), QString("QX-40"));
    QCOMPARE(nameOf(f.form.findChild<QLabel *>("VersionLabel")), QString("Version 1.2"));
    QCOMPARE(nameOf(f.stringLengthLbl), QString("0"));
    QTest::keyClicks(f.serOutText, "PWR");
    QCOMPARE(nameOf(f.stringLengthLbl), QString("3"));
    f.insertHex("0D");
    QCOMPARE(nameOf(f.stringLengthLbl), QString("4"));
    f.form.startNewConfiguration();
    QCOMPARE(nameOf(f.stringLengthLbl), QString("0"));
}

// The window is heard by its caption: the default one while no file is named, the saved file's
// name with the separator and suffix after a save, and the default again after a new
// configuration. The folder is declared first, so it outlives the form.
void TestAccessibility::theCaptionNamesTheMainWindow()
{
    QTemporaryDir dir;
    MainFormFixture f;
    QAccessibleInterface *window = accessible(&f.form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("QX-40P"));
    QVERIFY(f.form.saveConfiguration(dir.filePath("allkinds.qxc")));
    QCOMPARE(window->text(QAccessible::Name), QString("allkinds.qxc  -  QX-40"));
    f.form.startNewConfiguration();
    QCOMPARE(window->text(QAccessible::Name), QString("QX-40P"));
}

void TestAccessibility::listsAreNamedByTheirLabels()
{
    MainFormFixture f;
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    // Each list must be named by exactly one label, whose spoken name is the text given here.
    const struct
    {
        QComboBox *list;
        QString label;
    } lists[] = {
        {f.baudRate, "Baud Rate"},
        {f.buttonCombo, "Action String"},
        {f.startupCondition, "Send Startup String"},
        {f.waitTime, "Insert Wait"},
    };
    for (const auto &entry : lists)
        QCOMPARE(labelsOf(accessible(entry.list)), QStringList{entry.label});
    // The wait list is heard by its value, as every list is.
    QAccessibleInterface *wait = accessible(f.waitTime);
    QCOMPARE(wait->text(QAccessible::Value), QString("10  ms"));
    MainFormFixture::pick(f.waitTime, 3);
    QCOMPARE(wait->text(QAccessible::Value), QString("1   sec"));
    QVERIFY(!wait->text(QAccessible::Name).contains("Wait time"));
}

void TestAccessibility::smallWindowsAreHeardAsShown_data()
{
    // Rows: the name OpenedWindow opens, the caption it must be heard by, and the fewest controls
    // the check must judge. Help asks for none, so its row only checks that any label, list or
    // button it has is heard as shown.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("controls");
    QTest::newRow("port") << "port"
                          << "Comm Port Selection" << 2;
    QTest::newRow("open") << "open"
                          << "Configuration File Selection" << 3;
    QTest::newRow("save") << "save"
                          << "Save File" << 6;
    QTest::newRow("summary") << "summary"
                             << "Current Configuration" << 1;
    QTest::newRow("help") << "help"
                          << "Help" << 0;
}

// Announced as a dialog when it opens, not as an anonymous filler.
void TestAccessibility::smallWindowsAreHeardAsShown()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, controls);
    QWidget *shown = openWindow(window);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QAccessibleInterface *iface = accessible(shown);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), caption);
    verifyHeardAsShown(shown, controls);
}

void TestAccessibility::portStatusIsItsName()
{
    QWidget *window = openWindow("port");
    auto *list = window->findChild<QComboBox *>("CommPortList");
    auto *status = window->findChild<QLabel *>("PortStatus");
    // F4 opens the popup and the arrows go to its view, so the status follows the highlighted
    // entry before any is chosen; whatever the status shows, long or short, is its spoken name.
    // Escape closes the popup without choosing.
    QTest::keyClick(list, Qt::Key_F4);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QCOMPARE(status->text(), QString("/dev/ttyS2 is held by another program."));
    QCOMPARE(nameOf(status), status->text());
    QTest::keyClick(list->view(), Qt::Key_Up);
    QCOMPARE(nameOf(status), QString("/dev/ttyS0"));
    QTest::keyClick(list->view(), Qt::Key_Escape);
}

void TestAccessibility::helpTextIsAFocusableReadOnlyView()
{
    QWidget *help = openWindow("help");
    auto *text = help->findChild<QWidget *>("HelpText");
    QVERIFY(text);
    QAccessibleInterface *iface = accessible(text);
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->state().readOnly);
    QAccessibleTextInterface *reading = iface->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->text(0, reading->characterCount()), helpText());
    // Once the window is active, its focus is on the text view.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->focusWidget(), text);
}

void TestAccessibility::helpTextScrollsByKeys_data()
{
    // Rows: a key that moves the view down and one that brings it back to the top, by pages or to
    // the text's ends.
    QTest::addColumn<QKeyCombination>("forward");
    QTest::addColumn<QKeyCombination>("back");
    QTest::newRow("page") << QKeyCombination(Qt::Key_PageDown) << QKeyCombination(Qt::Key_PageUp);
    QTest::newRow("ends") << QKeyCombination(Qt::ControlModifier, Qt::Key_End)
                          << QKeyCombination(Qt::ControlModifier, Qt::Key_Home);
}

void TestAccessibility::helpTextScrollsByKeys()
{
    QFETCH(QKeyCombination, forward);
    QFETCH(QKeyCombination, back);
    QWidget *help = openWindow("help");
    auto *text = help->findChild<QAbstractScrollArea *>("HelpText");
    QVERIFY(text);
    // A face wider than the layout's would leave the text taller than its place.
    text->resize(text->width(), text->height() / 4);
    // The bar must have room to move, or the checks below could not tell a key that scrolls from
    // one that does nothing.
    QScrollBar *bar = text->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    text->setFocus();
    QTest::keyClick(text, forward.key(), forward.keyboardModifiers());
    QVERIFY(bar->value() > 0);
    QTest::keyClick(text, back.key(), back.keyboardModifiers());
    QCOMPARE(bar->value(), 0);
}

// Makes the application the widgets need and runs each private slot as a test, with cleanup after
// each.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
