#include "config/document.h"

#include "app/constants.h"
#include "config/configfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

Document::Outcome failure(int number, const QString &description)
{
    Document::Outcome outcome;
    outcome.ok = false;
    outcome.errorNumber = number;
    outcome.errorDescription = description;
    outcome.messages << description;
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
    if (!info.exists() || info.isDir()) {
        // The path stays current, so the next upload creates the file there.
        m_currentFilePath = path;
        m_currentFileName.clear();
        outcome.ok = false;
        outcome.messages << QStringLiteral("file does not exists");
        return outcome;
    }

    QFile file(path);
    // Only regular files: a pipe or a device would never end.
    const bool opened = info.isFile() && file.open(QIODevice::ReadOnly);
    const QByteArray data = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        outcome.ok = false;
        outcome.messages << QStringLiteral("Cannot open \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path),
                                     opened ? file.errorString()
                                            : QStringLiteral("not a readable file"));
        return outcome;
    }
    file.close();

    ReadOutcome read = readConfiguration(data);
    outcome.messages = read.messages;
    if (read.status != ReadOutcome::Status::Ok) {
        outcome.ok = false;
        return outcome;
    }
    m_configuration = std::move(read.configuration);
    makeCurrent(path);
    outcome.loaded = true;

    if (read.olderLayout) {
        const Outcome rewrite = saveFile(path);
        if (!rewrite.ok) {
            outcome.ok = false;
            outcome.errorNumber = rewrite.errorNumber;
            outcome.errorDescription = rewrite.errorDescription;
            outcome.messages << readFailureMessage(rewrite.errorNumber, rewrite.errorDescription,
                                                   QLatin1String(kSaverName));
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(kCannotCreate,
                       QStringLiteral("Cannot create \"%1\": %2").arg(shown, file.errorString()));
    const QByteArray data = writeConfiguration(configuration);
    // Qt 6.4's commit() accepts a file that a failed flush left short (a full disk), so the
    // flush is checked first; without a commit the temporary file is discarded.
    if (file.write(data) != data.size() || !file.flush() || !file.commit())
        return failure(kCannotWrite,
                       QStringLiteral("Cannot write \"%1\": %2").arg(shown, file.errorString()));
    makeCurrent(path);
    return Outcome();
}

} // namespace qx40
