#pragma once

#include <QObject>

namespace qx40::cli {

// Turns Ctrl+C (and, on POSIX, SIGTERM) into a signal delivered on the event loop, so that
// whatever runs can stop cleanly and close its port. One instance at a time.
class Interruption : public QObject
{
    Q_OBJECT

public:
    explicit Interruption(QObject *parent = nullptr);
    ~Interruption() override;

    bool isInterrupted() const { return m_interrupted; }
    // Delivers an interruption as Ctrl+C does; a second one while the first is handled
    // changes nothing.
    void raise();

signals:
    void interrupted();

private:
    bool m_interrupted = false;
    struct Platform;
    Platform *m_platform = nullptr;
};

} // namespace qx40::cli
