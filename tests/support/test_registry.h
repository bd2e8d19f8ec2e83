#pragma once

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "support/libs/logger/limited_console_output.h"
#include "support/registry/registry.h"

// Installs a fresh registry for the test and restores the process one afterwards.
class ScopedRegistry
{
public:
    ScopedRegistry() { Registry::setCurrent(&m_registry); }
    ~ScopedRegistry()
    {
        m_registry.reset();
        Registry::setCurrent(nullptr);
    }
    Registry &operator*() { return m_registry; }
    Registry *operator->() { return &m_registry; }

private:
    Registry m_registry;
};

// A test with its own registry, the support tools registered over a private preferences file,
// and helpers to read what was logged.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // The message part (after timestamp and label) of every cached log line.
    QStringList loggedMessages() const;
    bool logged(const QString &fragment) const;
    // The messages of the lines of one level only (the error lines unless told).
    QStringList loggedMessagesAt(LogLevel level = LogLevel::Error) const;

    ScopedRegistry registry;
    QTemporaryDir tempDir;
};

// Runs the event loop until the predicate holds or the timeout passes.
bool waitFor(const std::function<bool()> &predicate,
             std::chrono::milliseconds timeout = std::chrono::seconds(5));
