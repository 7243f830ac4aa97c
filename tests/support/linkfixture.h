// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A folder of COM links in which every number is pinned to nothing, so that the machine's own
// serial ports stay out of the tests; simulated boxes take numbers in it.
#include "link/portnames.h"
#include "simulatedbox.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace qx40::test {

class LinkFolder
{
public:
    // In a temporary folder of its own, or in folder, made when missing.
    explicit LinkFolder(const QString &folder = QString())
        : m_folder(folder.isEmpty() ? m_dir.path() : folder)
    {
        QDir().mkpath(m_folder);
        for (int n = kFirstComPort; n <= kLastComPort; ++n)
            pinToNothing(n);
        setPortLinkFolder(m_folder);
    }
    ~LinkFolder() { setPortLinkFolder(QString()); }

    QString path() const { return m_folder; }
    void pinToNothing(int n)
    {
        QFile::remove(portLinkPath(n, m_folder));
        QFile::link(m_dir.filePath(QStringLiteral("gone")), portLinkPath(n, m_folder));
    }

    // A box on COM<n>; null (with a warning) when no pseudo-terminal can be made.
    std::unique_ptr<SimulatedBox> addBox(int n, const SimulatorOptions &options = {},
                                         BoxThread thread = BoxThread::Own)
    {
        auto box = std::make_unique<SimulatedBox>(options, thread);
        QString error;
        if (!box->start(m_folder, n, &error)) {
            qWarning() << error;
            return nullptr;
        }
        return box;
    }

private:
    static QString portLinkPath(int n, const QString &folder)
    {
        return folder + QStringLiteral("/com") + QString::number(n);
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

// True when nobody holds device: another opener gets it at once.
inline bool isFree(const QString &device)
{
    QSerialPort port(device);
    const bool opened = port.open(QIODevice::ReadWrite);
    port.close();
    return opened;
}

} // namespace qx40::test
