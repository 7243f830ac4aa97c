#include "config/document.h"

#include "config/configfile.h"
#include "config/configfilebytes.h"
#include "config/fileattributes.h"
#include "config/localbytes.h"
#include "model/constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <system_error>

namespace qx40 {

namespace {
constexpr int kCannotCreate = 20;
constexpr int kCannotWrite = 21;
constexpr char kSaverName[] = "saveFile";

QString fileNamePart(const QString &path)
{
    const QString normalised = QDir::fromNativeSeparators(path);
    return normalised.mid(normalised.lastIndexOf(QLatin1Char('/')) + 1);
}

QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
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
    const QString shown = QDir::toNativeSeparators(path);
    const auto cannotCreate = [&shown](const QString &reason) {
        return failure(kCannotCreate,
                       QStringLiteral("Cannot create \"%1\": %2").arg(shown, reason));
    };
    // Qt's save file would write under another name, beside the one meant.
    if (holdsRawBytes(path))
        return cannotCreate(QStringLiteral("its name is not UTF-8; such a file is read but "
                                           "never written"));
    // Writing through a link would replace whatever it points at, anywhere the user may write.
    const QFileInfo info(path);
    if (info.isSymLink())
        return cannotCreate(QStringLiteral("it is a link; only plain files in the library folder "
                                           "are written"));
    if (info.exists() && !info.isFile())
        return cannotCreate(QStringLiteral("it is not a plain file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotCreate(file.errorString());
    if (const std::optional<QString> reason = keepFileAttributes(path, file))
        return cannotCreate(*reason);
    const QByteArray data = writeConfiguration(configuration);
    // Qt 6.4's commit() accepts a file that a failed flush left short (a full disk), so the
    // flush is checked first; without a commit the temporary file is discarded. A short write
    // leaves Qt with no reason of its own, so the system's is kept.
    errno = 0;
    const bool written = file.write(data) == data.size() && file.flush();
    const int writeError = errno;
    if (!written || !file.commit())
        return failure(kCannotWrite,
                       QStringLiteral("Cannot write \"%1\": %2")
                           .arg(shown, !written && writeError != 0 ? systemReason(writeError)
                                                                   : file.errorString()));
    makeCurrent(path);
    return Outcome();
}

} // namespace qx40
