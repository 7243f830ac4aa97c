// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A simulated box for the tests. On a thread of its own (the default) it answers as soon as a
// byte arrives, however long the test's own event loop is held up; a reply time-out in the test
// can then only run out on a box that was never going to answer. On the test's thread it answers
// in step with the test instead: a handler of byteReceived sees each byte before its reply leaves.
#include "boxsimulator.h"

#include <QObject>
#include <QThread>

namespace qx40::test {

enum class BoxThread { Own, Test };

class SimulatedBox : public QObject
{
    Q_OBJECT

public:
    explicit SimulatedBox(const SimulatorOptions &options = {}, BoxThread thread = BoxThread::Own);
    ~SimulatedBox() override;

    // As BoxSimulator's: the pseudo-terminal, linked as com<comPort> in linkFolder.
    bool start(const QString &linkFolder, int comPort, QString *error = nullptr);
    QString devicePath() const;
    QString linkPath() const;

    // The box's record, with every byte already on the line taken in.
    QByteArray received() const;
    QByteArray lastUpload() const;
    int exchangeCount() const;
    bool isHungUp() const;
    int boxNumber() const;
    QList<int> uploadsPerBox() const;

    void hangUp();
    void sendRaw(const QByteArray &bytes);

signals:
    // Those of BoxSimulator, delivered on the test's thread.
    void uploadCompleted();
    void byteReceived(quint8 byte);
    void boxReplaced(int boxNumber);

private:
    // Runs use on the box's thread and hands back what it returns.
    template <typename Use> auto onBox(Use use) const;

    QThread m_thread;
    BoxSimulator *m_box;
};

} // namespace qx40::test
