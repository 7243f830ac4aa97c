// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/localbytes.h"

#include <QTest>

using namespace qx40;

// Each row gives raw name bytes and whether they form valid UTF-8.
class TestLocalBytes : public QObject
{
    Q_OBJECT

private slots:
    void namesComeBackAsTheSameBytes_data();
    void namesComeBackAsTheSameBytes();
};

void TestLocalBytes::namesComeBackAsTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("plain") << QByteArray("hall.qxc") << true;
    QTest::newRow("UTF-8 e acute") << QByteArray("caf\xc3\xa9.qxc") << true;
    QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80.qxc") << true;
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xe9.qxc") << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
    // Overlong forms, encoded surrogates and code points beyond U+10FFFF are not valid UTF-8, even
    // though each looks like a well-formed sequence.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("sequence cut short at the end") << QByteArray("x\xe2\x82") << false;
    QTest::newRow("bytes that look carried, as UTF-8") << QByteArray("\xed\xb2\x80") << false;
    // The lambda builds 128 bytes, 0x80 through 0xFF, opening with a lone continuation byte.
    QTest::newRow("every byte from 80 to FF") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all += char(b);
        return all;
    }() << false;
}

void TestLocalBytes::namesComeBackAsTheSameBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    // Any bytes must come back unchanged through the QString. holdsRawBytes is true exactly for
    // bytes that are not UTF-8, and valid UTF-8 must decode just as fromUtf8 would.
    const QString text = fromLocalBytes(bytes);
    QCOMPARE(toLocalBytes(text), bytes);
    QCOMPARE(holdsRawBytes(text), !utf8);
    if (utf8)
        QCOMPARE(text, QString::fromUtf8(bytes));
}

QTEST_GUILESS_MAIN(TestLocalBytes)
#include "test_localbytes.moc"
