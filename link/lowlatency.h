#pragma once

namespace qx40 {

// USB adapters hold a received byte back for their latency timer unless the driver is asked
// for low latency. Where the driver refuses (pseudo-terminals do), nothing changes.
class LowLatencyMode
{
public:
    void enable(int fd);
    // Puts back the mode found by enable(); call before the descriptor closes.
    void restore();

private:
    int m_fd = -1;
    int m_previousFlags = 0;
};

} // namespace qx40
