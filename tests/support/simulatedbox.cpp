// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "simulatedbox.h"

#include <type_traits>

namespace qx40::test {

// The simulator starts on the caller's thread. With BoxThread::Own it moves to m_thread, which
// then starts. With BoxThread::Test, m_thread is never started; the destructor and onBox check
// isRunning to tell the two modes apart.
SimulatedBox::SimulatedBox(const SimulatorOptions &options, BoxThread thread)
    : m_box(new BoxSimulator(options))
{
    m_thread.setObjectName(QStringLiteral("simulated box"));
    if (thread == BoxThread::Own) {
        m_box->moveToThread(&m_thread);
        m_thread.start();
    }
    // These connections cross threads in Own mode, so the signals are queued and re-emitted on
    // this object's thread.
    connect(m_box, &BoxSimulator::uploadCompleted, this, &SimulatedBox::uploadCompleted);
    connect(m_box, &BoxSimulator::byteReceived, this, &SimulatedBox::byteReceived);
    connect(m_box, &BoxSimulator::boxReplaced, this, &SimulatedBox::boxReplaced);
}

SimulatedBox::~SimulatedBox()
{
    // A thread that never started means the box lives on this thread and can be deleted at once.
    if (!m_thread.isRunning()) {
        delete m_box;
        return;
    }
    // Its notifiers belong to its thread, so it goes there, before that thread ends.
    m_box->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

template <typename Use> auto SimulatedBox::onBox(Use use) const
{
    using Result = decltype(use(*m_box));
    // In Test mode use runs directly, with no readPending first.
    if (!m_thread.isRunning())
        return use(*m_box);
    // A byte the box has not yet noticed counts: the caller has seen it sent.
    auto run = [this, &use] {
        m_box->readPending();
        return use(*m_box);
    };
    // A void result cannot be stored, so that case has its own branch. Any other Result must be
    // default-constructible to be filled in by the lambda. BlockingQueuedConnection holds the
    // caller until the box's thread has run it, so onBox must not be called from that thread.
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(m_box, run, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            m_box, [&result, &run] { result = run(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

bool SimulatedBox::start(const QString &linkFolder, int comPort, QString *error)
{
    // Starting through onBox makes the box open its pseudo-terminal on its own thread.
    return onBox([&](BoxSimulator &box) { return box.start(linkFolder, comPort, error); });
}

QString SimulatedBox::devicePath() const
{
    return onBox([](const BoxSimulator &box) { return box.devicePath(); });
}

QString SimulatedBox::linkPath() const
{
    return onBox([](const BoxSimulator &box) { return box.linkPath(); });
}

QByteArray SimulatedBox::received() const
{
    return onBox([](const BoxSimulator &box) { return box.received(); });
}

QByteArray SimulatedBox::lastUpload() const
{
    return onBox([](const BoxSimulator &box) { return box.lastUpload(); });
}

int SimulatedBox::exchangeCount() const
{
    return onBox([](const BoxSimulator &box) { return box.exchangeCount(); });
}

bool SimulatedBox::isHungUp() const
{
    return onBox([](const BoxSimulator &box) { return box.isHungUp(); });
}

int SimulatedBox::boxNumber() const
{
    return onBox([](const BoxSimulator &box) { return box.boxNumber(); });
}

QList<int> SimulatedBox::uploadsPerBox() const
{
    return onBox([](const BoxSimulator &box) { return box.uploadsPerBox(); });
}

void SimulatedBox::hangUp()
{
    // Like the getters, this takes in bytes already on the line before acting.
    onBox([](BoxSimulator &box) { box.hangUp(); });
}

void SimulatedBox::sendRaw(const QByteArray &bytes)
{
    onBox([&bytes](BoxSimulator &box) { box.sendRaw(bytes); });
}

} // namespace qx40::test
