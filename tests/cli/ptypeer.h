#pragma once

// A device at the far end of a pseudo-terminal that records each byte with the time it
// arrived, and may answer a carriage return.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QString>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace qx40::test {

class PtyPeer
{
public:
    struct Arrival
    {
        char byte;
        qint64 atMs;
    };

    ~PtyPeer()
    {
        m_notifier.reset();
        if (m_slaveKeeper >= 0)
            ::close(m_slaveKeeper);
        if (m_master >= 0)
            ::close(m_master);
    }

    // Links the slave side as com<n> in linkFolder.
    bool start(const QString &linkFolder, int n)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, name, sizeof name) != 0)
            return false;
        // Keeps the master from seeing a hang-up before the program opens the device.
        m_slaveKeeper = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_slaveKeeper < 0)
            return false;
        termios raw{};
        ::tcgetattr(m_slaveKeeper, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slaveKeeper, TCSANOW, &raw);
        const QString link = QDir(linkFolder).filePath(QStringLiteral("com") + QString::number(n));
        QFile::remove(link);
        if (!QFile::link(QString::fromLocal8Bit(name), link))
            return false;
        m_clock.start();
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readMaster(); });
        return true;
    }

    void answerCarriageReturnWith(const QByteArray &reply) { m_reply = reply; }

    QByteArray bytes() const
    {
        QByteArray all;
        for (const Arrival &arrival : m_arrivals)
            all += arrival.byte;
        return all;
    }
    const QList<Arrival> &arrivals() const { return m_arrivals; }
    // The line speed the far end set, read through the master.
    speed_t outputSpeed() const { return m_speed; }

private:
    void readMaster()
    {
        char buffer[256];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got <= 0) {
            // The far end closed: nothing more comes until it opens again.
            return;
        }
        const qint64 now = m_clock.elapsed();
        termios settings{};
        if (::tcgetattr(m_master, &settings) == 0)
            m_speed = ::cfgetospeed(&settings);
        for (ssize_t i = 0; i < got; ++i) {
            m_arrivals.append({buffer[i], now});
            if (buffer[i] == '\r' && !m_reply.isEmpty()) {
                [[maybe_unused]] const auto written =
                    ::write(m_master, m_reply.constData(), std::size_t(m_reply.size()));
            }
        }
    }

    int m_master = -1;
    int m_slaveKeeper = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QElapsedTimer m_clock;
    QList<Arrival> m_arrivals;
    QByteArray m_reply;
    speed_t m_speed = 0;
};

} // namespace qx40::test
