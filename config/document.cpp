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
// The routine named in failedRoutine when a loaded file of an older layout cannot be rewritten.
constexpr char kSaverName[] = "saveFile";

// Separators become forward slashes first, so a native Windows path splits too; with no slash
// lastIndexOf gives -1 and the whole path is the name, while a trailing slash gives an empty one.
QString fileNamePart(const QString &path)
{
    const QString normalised = QDir::fromNativeSeparators(path);
    return normalised.mid(normalised.lastIndexOf(QLatin1Char('/')) + 1);
}

Document::Outcome unread(Document::Unread::Why why, const QString &path,
                         const FileBytes &bytes = FileBytes())
{
    Document::Outcome outcome;
    outcome.unread = Document::Unread{why, QDir::toNativeSeparators(path), bytes};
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
    // An empty name, or the bare pattern "*." with the extension, makes the path current without
    // reading anything; the outcome is ok with loaded false and the caption unchanged.
    if (fileName.isEmpty() || fileName == QStringLiteral("*.") + QLatin1String(FileExtension)) {
        m_currentFilePath = path;
        m_currentFileName = fileName;
        return outcome;
    }
    const QFileInfo info(path);
    // A link could never be saved back, so it must not become the current file.
    if (info.isSymLink())
        return unread(Unread::Why::Link, path);
    // A directory counts as missing; the file name is cleared while the caption stays as it was.
    if (!info.exists() || info.isDir()) {
        // The path stays current, so the next upload creates the file there.
        m_currentFilePath = path;
        m_currentFileName.clear();
        return unread(Unread::Why::Missing, path);
    }

    const FileBytes bytes = readConfigurationBytes(path);
    if (bytes.status != FileBytes::Status::Ok)
        return unread(Unread::Why::Bytes, path, bytes);

    ReadOutcome read = readConfiguration(bytes.data);
    outcome.mayNotBeCompatible = read.mayNotBeCompatible;
    // On a failed read the configuration and current file stay as they were; only a Failed status
    // names the reader routine, and the compatibility flag is passed on either way.
    if (read.status != ReadOutcome::Status::Ok) {
        outcome.failure = read.failure;
        if (read.status == ReadOutcome::Status::Failed)
            outcome.failedRoutine = QLatin1String(kReaderName);
        return outcome;
    }
    m_configuration = std::move(read.configuration);
    makeCurrent(path);
    outcome.loaded = true;

    // The file is rewritten in place through saveFile; if that fails, loaded stays true with the
    // configuration taken over, yet ok() is false through saveFailure.
    if (read.olderLayout) {
        const Outcome rewrite = saveFile(path);
        if (!rewrite.ok()) {
            outcome.saveFailure = rewrite.saveFailure;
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
    // makeCurrent runs only after the data is saved, so a failed save leaves path, name and
    // caption as they were.
    if (std::optional<SaveFailure> failed = saveFileData(path, writeConfiguration(configuration))) {
        Outcome outcome;
        outcome.saveFailure = std::move(failed);
        return outcome;
    }
    makeCurrent(path);
    return Outcome();
}

} // namespace qx40
