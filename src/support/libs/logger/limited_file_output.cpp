/*
 * Appends printed events to a log file that is opened on the first event, or earlier by an
 * explicit call. Each append may queue one trim on the event loop, and that trim reads the file
 * back and rewrites it with its newest lines. Until the loop runs, the file may stay above its row
 * limit. A failed opening is remembered, and later events are then dropped silently.
 */
#include "limited_file_output.h"

#include <cstdio>
#include <stdexcept>

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

LimitedFileOutput::LimitedFileOutput(std::optional<int> lineLengthLimit,
                                     std::optional<int> rowLimit,
                                     std::optional<double> trimFraction, QString directory)
    : m_lineLengthLimit(lineLengthLimit.value_or(kDefaultLineLengthLimit))
    , m_rowLimit(rowLimit.value_or(kDefaultRowLimit))
    , m_trimFraction(trimFraction.value_or(kDefaultTrimFraction))
    , m_directory(std::move(directory))
    , m_timerContext(std::make_unique<QObject>())
{}

LimitedFileOutput::~LimitedFileOutput() = default;

void LimitedFileOutput::waitForFileIfNeed()
{
    if (m_fileSource || m_openingTried)
        return;
    // Set before the attempt, so a failure is not retried and reported again with each event.
    m_openingTried = true;
    try {
        QString directory = m_directory;
        if (directory.isEmpty())
            directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (directory.isEmpty() || !QDir().mkpath(directory))
            throw std::runtime_error("documents directory is not available");
        auto source = std::make_unique<FileSource>(directory + QLatin1Char('/') + kFileName);
        source->updateRowsCount();
        // Stored only once the existing rows are counted; an exception before this leaves the
        // source null, which turns output() into a no-op.
        m_fileSource = std::move(source);
    } catch (const std::exception &e) {
        std::fprintf(stdout, "Error while wait for file %s \n", e.what());
    }
}

void LimitedFileOutput::output(const OutputEvent &event)
{
    waitForFileIfNeed();
    if (!m_fileSource)
        return;
    QString text = event.text();
    // The limit counts UTF-16 units of the whole joined text, not bytes.
    if (text.size() > m_lineLengthLimit)
        text.truncate(m_lineLengthLimit);
    m_fileSource->addLine(text);
    if (m_fileSource->rowsCount() > m_rowLimit && !m_trimScheduled) {
        // The trim runs after the current event; it reads the file when it runs, so lines
        // appended meanwhile are part of what it keeps.
        m_trimScheduled = true;
        // The context object cancels the call when this output is destroyed, so the captured
        // pointer is not used afterwards.
        QTimer::singleShot(0, m_timerContext.get(), [this] {
            m_trimScheduled = false;
            trimIfNeed();
        });
    }
}

void LimitedFileOutput::trimIfNeed()
{
    if (!m_fileSource || m_fileSource->rowsCount() <= m_rowLimit)
        return;
    std::optional<QStringList> lines = m_fileSource->tryReadLines();
    // A read that yields nothing must not replace the file's content with nothing.
    if (!lines || lines->isEmpty())
        return;
    // With the defaults this is 500 * 0.8 = 400, so a file of 501 lines loses its oldest 101.
    const double keep = m_rowLimit * (1.0 - m_trimFraction);
    qsizetype drop = 0;
    while (double(lines->size() - drop) > keep)
        ++drop;
    lines->remove(0, drop);
    m_fileSource->setLines(*lines);
}
