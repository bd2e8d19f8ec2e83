#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

// View tests need a GUI application and the views' QML module; everything else runs without
// them.
#ifdef GS_TEST_GUI_APP
#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>
Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)
using TestApplication = QGuiApplication;
#else
using TestApplication = QCoreApplication;
#endif

// Every test process gets its own home, so documents, settings and caches never touch the
// developer's real ones.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Set here rather than in CTest's environment, so that a test run by hand or listed by
    // CTest's discovery sees the same: the C locale in UTF-8 and, unless the caller chose
    // otherwise, Moscow time and no display.
    qputenv("LC_ALL", "C.UTF-8");
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "Europe/Moscow");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

#ifdef GS_TEST_GUI_APP
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
#endif
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("GuestScreenTests"));
    QCoreApplication::setApplicationName(QStringLiteral("guest-screen-tests"));
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
