// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes must read as JSON without a fault, and whatever reads must be a configuration the
// window can save: its file reads back to the same configuration, and that gives the same JSON.
#include "config/configfile.h"
#include "config/configjson.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qx40::ReadOutcome json = qx40::readConfigurationJson(input);
    if (json.status != qx40::ReadOutcome::Status::Ok) {
        if (!json.failure || json.failure->description.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray file = qx40::writeConfiguration(json.configuration);
    const qx40::ReadOutcome read = qx40::readConfiguration(file);
    if (read.status != qx40::ReadOutcome::Status::Ok || read.configuration != json.configuration)
        std::abort();
    const QByteArray written = qx40::writeConfigurationJson(read.configuration);
    const qx40::ReadOutcome again = qx40::readConfigurationJson(written);
    if (again.status != qx40::ReadOutcome::Status::Ok ||
        again.configuration != json.configuration ||
        qx40::writeConfiguration(again.configuration) != file)
        std::abort();
    return 0;
}
