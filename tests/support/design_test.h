#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "app/libs/orvel_core/tools/fonts_loader.h"
#include "support/test_registry.h"
#include "support/tools/tools_credential_store.h"

// Remembers secrets in memory, so tests never touch a real credential store.
class FakeCredentialStore : public ToolsCredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> secrets;
};

// What the fonts loader asked of the text engine.
struct FakeFontEngine
{
    // Font bytes -> the family names "registering" them answers.
    QHash<QByteArray, QStringList> familiesByBytes;
    QList<QByteArray> added;
    QList<QPair<QString, QStringList>> substitutions;
    QString defaultFamily;

    FontsLoader::Engine engine();
};

// A registry with the design, build-configuration, asset, scale and translation services over
// a private asset directory that each test fills with the files it needs.
class DesignTest : public RegistryTest
{
public:
    // The file of the shared design fixtures directory.
    static QByteArray fixture(const QString &name);

protected:
    void SetUp() override;

    // Writes a packaged asset ("assets/build_config.json") under the private asset root.
    void writeAsset(const QString &key, const QByteArray &content);
    // Copies the icons the product packages (assets/icons) under the private asset root, for
    // views whose pictures must show them.
    void copyPackagedIcons();
    // The context store and the price formatters the order views read.
    void registerOrderServices();
    // Sets the build configuration's design from JSON text.
    void setBuildDesign(const QByteArray &designJson);

    QString assetRoot;
    FakeFontEngine fonts;
    std::shared_ptr<FakeCredentialStore> credentials;
};
