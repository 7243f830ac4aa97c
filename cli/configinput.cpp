// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "configinput.h"

#include "config/configfile.h"
#include "config/configfilebytes.h"
#include "config/configjson.h"
#include "exitstatus.h"
#include "messages.h"
#include "texts/filetexts.h"
#include "texts/usertexts.h"

#include <QCryptographicHash>

namespace qx40::cli {

namespace {

// The name that stands for standard input rather than for a file.
constexpr char kStandardInput[] = "-";

// For bytes that could not be read: the status is kFileUnreadable, sha256 stays empty and the
// configuration is left as default-constructed.
ConfigInput unreadInput(const QString &path, const FileBytes &bytes)
{
    // The window's words for a missing file, else the system's reason.
    ConfigInput input;
    input.status = kFileUnreadable;
    input.windowTexts << unreadReason(bytes);
    input.messages = fileMessages(shownName(path), input.windowTexts);
    return input;
}

// Maps the reader's verdict onto exit statuses; a value outside the enumeration counts as a read
// failure.
int statusOf(const ReadOutcome &read)
{
    switch (read.status) {
    case ReadOutcome::Status::Ok:
        return kSuccess;
    case ReadOutcome::Status::NotProper:
        return kNotAConfiguration;
    case ReadOutcome::Status::Failed:
        return kReadFailure;
    }
    return kReadFailure;
}

QString sha256Of(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

ConfigInput fromFileData(const QString &path, const QByteArray &data)
{
    ConfigInput input;
    input.sha256 = sha256Of(data);
    ReadOutcome read = readConfiguration(data);
    input.windowTexts = readMessages(read);
    input.messages = fileMessages(shownName(path), input.windowTexts);
    input.status = statusOf(read);
    input.configuration = std::move(read.configuration);
    input.olderLayout = read.olderLayout;
    return input;
}

// Unlike fromFileData, this keeps no window texts and never sets olderLayout. Only the failure's
// description, when there is one, becomes a message.
ConfigInput fromJsonData(const QString &path, const QByteArray &data)
{
    ConfigInput input;
    input.sha256 = sha256Of(data);
    ReadOutcome read = readConfigurationJson(data);
    if (read.failure)
        input.messages = fileMessages(shownName(path), {read.failure->description});
    input.status = statusOf(read);
    input.configuration = std::move(read.configuration);
    return input;
}

ConfigForm formOfData(const QByteArray &data)
{
    // Blanks before the first character are skipped: "  {" starts JSON, and anything else is taken
    // for a configuration file.
    return data.trimmed().startsWith('{') ? ConfigForm::Json : ConfigForm::File;
}

} // namespace

QString shownName(const QString &path)
{
    return path == QLatin1String(kStandardInput) ? QStringLiteral("standard input") : path;
}

ConfigForm formOfName(const QString &path)
{
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? ConfigForm::Json
                                                                      : ConfigForm::File;
}

FormInput readConfigInput(const QString &path)
{
    FormInput read;
    if (path == QLatin1String(kStandardInput)) {
        // Standard input is read up to the JSON limit whatever its form, because its form is known
        // only from its bytes.
        const FileBytes bytes = readStandardInput(kLargestConfigurationJson);
        if (bytes.status != FileBytes::Status::Ok) {
            read.input = unreadInput(path, bytes);
            return read;
        }
        read.form = formOfData(bytes.data);
        read.input = read.form == ConfigForm::Json ? fromJsonData(path, bytes.data)
                                                   : fromFileData(path, bytes.data);
        return read;
    }
    // A named file's form comes from its ending alone. A configuration file goes through
    // readConfigFile, which passes no limit of its own to readConfigurationBytes.
    read.form = formOfName(path);
    if (read.form == ConfigForm::File) {
        read.input = readConfigFile(path);
        return read;
    }
    const FileBytes bytes = readConfigurationBytes(path, kLargestConfigurationJson);
    read.input = bytes.status == FileBytes::Status::Ok ? fromJsonData(path, bytes.data)
                                                       : unreadInput(path, bytes);
    return read;
}

// When the bytes cannot be read, the reader is never called and the result holds only the reason
// for the failure.
ConfigInput readConfigFile(const QString &path)
{
    const FileBytes bytes = readConfigurationBytes(path);
    if (bytes.status != FileBytes::Status::Ok)
        return unreadInput(path, bytes);
    return fromFileData(path, bytes.data);
}

} // namespace qx40::cli
