// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfilebytes.h"
#include "config/filesave.h"
#include "model/configuration.h"
#include "model/failure.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qx40 {

// The configuration being edited with its current file and the caption that names it.
// The main window owns one; load and save follow the current-file rules of the program.
class Document
{
public:
    Document();

    Configuration &configuration() { return m_configuration; }
    const Configuration &configuration() const { return m_configuration; }

    const QString &currentFilePath() const { return m_currentFilePath; }
    const QString &currentFileName() const { return m_currentFileName; }
    // "QX-40P" with no file, else "name  -  QX-40".
    const QString &caption() const { return m_caption; }

    // A file that a load did not read at all, for texts/ to word: no file at the path, a link,
    // or bytes that could not be read.
    struct Unread
    {
        enum class Why { Missing, Link, Bytes };
        Why why = Why::Missing;
        QString path;    // as the user reads it
        FileBytes bytes; // Bytes: why they could not be read
    };

    struct Outcome
    {
        // The configuration was replaced by the file's.
        bool loaded = false;
        // The file's version calls for a compatibility notice.
        bool mayNotBeCompatible = false;
        // Why the read failed.
        std::optional<Failure> failure;
        // Why the save failed, or the rewrite of an older file that was loaded. It carries its
        // number, which callers that report it apart (the upload shows it in two boxes) read.
        std::optional<SaveFailure> saveFailure;
        // The routine a numbered failure's "Error Msg" line names; empty when the description
        // is shown alone.
        QString failedRoutine;
        // Why a load read nothing.
        std::optional<Unread> unread;

        bool ok() const { return !failure && !saveFailure && !unread; }
    };

    // Makes the path current, reads the file and takes its configuration over only
    // when the whole file was read. An older-version file is rewritten at once.
    Outcome loadFile(const QString &path);
    // Writes atomically; on failure the old file, the configuration and the current
    // file all stay as they were.
    Outcome saveFile(const QString &path);
    // The same for another configuration, such as one kept from an earlier moment; the one
    // being edited stays as it is.
    Outcome saveFile(const QString &path, const Configuration &configuration);
    // A fresh configuration and no current file.
    void reinitialise();

    // What a save writes: the configuration held for saving, if one is, else the one being
    // edited. A command that saves before it goes on holds the configuration as it was when
    // the user asked, so that edits made meanwhile do not reach the file.
    const Configuration &configurationToSave() const;
    void holdForSaving();
    void releaseHeld();

private:
    void makeCurrent(const QString &path);

    Configuration m_configuration;
    std::optional<Configuration> m_held;
    QString m_currentFilePath;
    QString m_currentFileName;
    QString m_caption;
};

} // namespace qx40
