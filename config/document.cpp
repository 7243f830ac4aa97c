// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/document.h"

#include "config/configfile.h"
#include "config/configfilebytes.h"
#include "config/filesave.h"
#include "model/constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qx40 {

namespace {
constexpr char kSaverName[] = "saveFile";

QString fileNamePart(const QString &path)
{
    const QString normalised = QDir::fromNativeSeparators(path);
    return normalised.mid(normalised.lastIndexOf(QLatin1Char('/')) + 1);
}

Document::Outcome failure(int number, const QString &description)
{
    Document::Outcome outcome;
    outcome.failure = Failure{number, description};
    return outcome;
}
} // namespace

Document::Document()
{
    reinitialise();
}

void Document::reinitialise()
{
    m_configuration = Configuration();
    m_currentFilePath.clear();
    m_currentFileName.clear();
    m_caption = QLatin1String(NoFileCaption);
}

const Configuration &Document::configurationToSave() const
{
    return m_held ? *m_held : m_configuration;
}

void Document::holdForSaving()
{
    m_held = m_configuration;
}

void Document::releaseHeld()
{
    m_held.reset();
}

void Document::makeCurrent(const QString &path)
{
    m_currentFilePath = path;
    m_currentFileName = fileNamePart(path);
    m_caption = m_currentFileName + QStringLiteral("  -  ") + QLatin1String(ModelName);
}

Document::Outcome Document::loadFile(const QString &path)
{
    Outcome outcome;
    const QString fileName = fileNamePart(path);
    if (fileName.isEmpty() || fileName == QStringLiteral("*.") + QLatin1String(FileExtension)) {
        m_currentFilePath = path;
        m_currentFileName = fileName;
        return outcome;
    }
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    const auto cannotOpen = [&shown](const QString &reason) {
        return failure(0, QStringLiteral("Cannot open \"%1\": %2").arg(shown, reason));
    };
    // A link could never be saved back, so it must not become the current file.
    if (info.isSymLink())
        return cannotOpen(QStringLiteral("it is a link; only plain files in the library folder "
                                         "are read"));
    if (!info.exists() || info.isDir()) {
        // The path stays current, so the next upload creates the file there.
        m_currentFilePath = path;
        m_currentFileName.clear();
        return failure(0, QStringLiteral("file does not exists"));
    }

    const FileBytes bytes = readConfigurationBytes(path);
    if (bytes.status != FileBytes::Status::Ok)
        return cannotOpen(bytes.reason);

    ReadOutcome read = readConfiguration(bytes.data);
    outcome.mayNotBeCompatible = read.mayNotBeCompatible;
    if (read.status != ReadOutcome::Status::Ok) {
        outcome.failure = read.failure;
        if (read.status == ReadOutcome::Status::Failed)
            outcome.failedRoutine = QLatin1String(kReaderName);
        return outcome;
    }
    m_configuration = std::move(read.configuration);
    makeCurrent(path);
    outcome.loaded = true;

    if (read.olderLayout) {
        const Outcome rewrite = saveFile(path);
        if (!rewrite.ok()) {
            outcome.failure = rewrite.failure;
            outcome.failedRoutine = QLatin1String(kSaverName);
        }
    }
    return outcome;
}

Document::Outcome Document::saveFile(const QString &path)
{
    return saveFile(path, m_configuration);
}

Document::Outcome Document::saveFile(const QString &path, const Configuration &configuration)
{
    if (std::optional<Failure> failed = saveFileData(path, writeConfiguration(configuration))) {
        Outcome outcome;
        outcome.failure = std::move(failed);
        return outcome;
    }
    makeCurrent(path);
    return Outcome();
}

} // namespace qx40
