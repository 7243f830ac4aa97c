// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linereader.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <thread>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <unistd.h>
#endif

namespace qx40::cli {

#ifdef Q_OS_WIN

// The console cannot be watched by a notifier: a thread of its own reads it and hands each
// chunk to the event loop. It is left blocked in its read when the program ends.
struct LineReader::Platform
{
    bool started = false;
};

LineReader::LineReader(QObject *parent) : QObject(parent), m_platform(new Platform) {}

LineReader::~LineReader()
{
    delete m_platform;
}

void LineReader::requestLine()
{
    m_wanted = true;
    if (!m_platform->started) {
        m_platform->started = true;
        QPointer<LineReader> self(this);
        std::thread([self] {
            char buffer[256];
            for (;;) {
                const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
                const QByteArray bytes = got ? QByteArray(buffer) : QByteArray();
                QMetaObject::invokeMethod(
                    qApp,
                    [self, bytes, got] {
                        if (self)
                            self->takeInput(bytes, !got);
                    },
                    Qt::QueuedConnection);
                if (!got)
                    return;
            }
        }).detach();
    }
    deliver();
}

#else

struct LineReader::Platform
{
    QSocketNotifier *notifier = nullptr;
};

LineReader::LineReader(QObject *parent) : QObject(parent), m_platform(new Platform)
{
    m_platform->notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    m_platform->notifier->setEnabled(false);
    connect(m_platform->notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            return;
        takeInput(QByteArray(buffer, got > 0 ? int(got) : 0), got <= 0);
    });
}

LineReader::~LineReader()
{
    delete m_platform;
}

void LineReader::requestLine()
{
    m_wanted = true;
    deliver();
    // Only while a line is wanted, so that nothing typed early is lost and an idle end of
    // input does not spin.
    m_platform->notifier->setEnabled(m_wanted && !m_atEnd);
}

#endif

void LineReader::takeInput(const QByteArray &bytes, bool atEnd)
{
    m_pending += bytes;
    m_atEnd = m_atEnd || atEnd;
    deliver();
}

void LineReader::deliver()
{
    if (!m_wanted)
        return;
    const qsizetype end = m_pending.indexOf('\n');
    if (end >= 0) {
        QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_wanted = false;
        emit lineRead(line);
    } else if (m_atEnd) {
        m_wanted = false;
        // A last line without its line end still counts.
        if (m_pending.isEmpty()) {
            emit ended();
        } else {
            const QByteArray line = m_pending;
            m_pending.clear();
            emit lineRead(line);
        }
    }
#ifndef Q_OS_WIN
    m_platform->notifier->setEnabled(m_wanted && !m_atEnd);
#endif
}

} // namespace qx40::cli
