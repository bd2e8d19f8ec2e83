#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "file_source.h"
#include "log_event.h"

// Appends every event to "app_logs.txt" in the documents directory and keeps the file short:
// past the row limit it is rewritten with its newest lines in one block.
class LimitedFileOutput : public LogOutput
{
public:
    static constexpr int kDefaultLineLengthLimit = 5000;
    static constexpr int kDefaultRowLimit = 500;
    static constexpr double kDefaultTrimFraction = 0.2;
    static constexpr auto kFileName = "app_logs.txt";

    // An empty directory means the user's documents directory.
    explicit LimitedFileOutput(std::optional<int> lineLengthLimit = {},
                               std::optional<int> rowLimit = {},
                               std::optional<double> trimFraction = {}, QString directory = {});
    ~LimitedFileOutput() override;

    void output(const OutputEvent &event) override;
    // Opens the file once per instance; a failure leaves file logging off for this instance.
    void waitForFileIfNeed();

    const FileSource *fileSource() const { return m_fileSource.get(); }
    int lineLengthLimit() const { return m_lineLengthLimit; }
    int rowLimit() const { return m_rowLimit; }
    double trimFraction() const { return m_trimFraction; }

private:
    void trimIfNeed();

    int m_lineLengthLimit;
    int m_rowLimit;
    double m_trimFraction;
    QString m_directory;
    std::unique_ptr<FileSource> m_fileSource;
    bool m_openingTried = false;
    bool m_trimScheduled = false;
    // Owns the queued trim so that it dies with this output.
    std::unique_ptr<QObject> m_timerContext;
};
