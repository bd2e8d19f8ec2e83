/*
 * Checks where a text on screen comes from and how it is shaped: an override in the build config
 * goes before the translation file, which goes before the default built into the key. Plural
 * choice, capitals, lookup by name and the parsing of the tab-separated file are tested around the
 * same chain. The main fixture supplies the two changeable sources through the registry, and a
 * test that sets neither sees the defaults. Without the file init fails, though key lookups still
 * answer.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "support/design_test.h"
#include "support/libs/translator/translator_service.h"
#include "support/run_to_end.h"

namespace {

using Json = nlohmann::ordered_json;

class TranslateTest : public DesignTest
{
protected:
    // The file must be on disk before init, which reads it in the call itself. The ASSERT leaves
    // this helper only, not the calling test.
    void initTranslate(const QByteArray &file)
    {
        writeAsset(AppAssets::translate, file);
        // The file is read at once: no event loop turn is needed.
        QCoro::Task<> init = service<Translate>().init();
        ASSERT_TRUE(init.isReady());
        runToEnd(std::move(init));
    }
    void setTexts(const char *textsModel)
    {
        service<ServiceOrvelBuildConfig>().setBuildConfig(
            BuildConfig::fromJson(Json{{"texts_model", Json::parse(textsModel)}}));
    }
    static AppTranslates::Sources sources()
    {
        return {service<ServiceOrvelBuildConfig>(), service<Translate>()};
    }
};

} // namespace

TEST(AppTranslatesKeys, EveryKeyHasAUniqueNameAndADefault)
{
    QSet<QString> names;
    for (const AppTranslates &key : AppTranslates::values()) {
        EXPECT_FALSE(key.defaultText().isEmpty()) << key.name().toStdString();
        names.insert(key.name());
    }
    // The set drops duplicates, so equal sizes prove the names unique.
    EXPECT_EQ(names.size(), AppTranslates::values().size());
    EXPECT_EQ(AppTranslates::byName(u"orderTitle")->defaultText(), QStringLiteral("Заказ"));
    EXPECT_FALSE(AppTranslates::byName(u"OrderTitle"));
    EXPECT_EQ(AppTranslates::connectSuccessMessage.defaultText(),
              QStringLiteral("Терминал №%s\u2028в ресторане %s"));
    EXPECT_EQ(AppTranslates::connectConfirmMessage.defaultText(),
              QStringLiteral("Вы хотите подключить терминал в\u00A0ресторане %s?"));
}

TEST(Plural, ExplicitZeroOneTwoThenTheRussianRule)
{
    const auto form = [](qint64 n) {
        return AppTranslates::plural(n, QStringLiteral("zero"), QStringLiteral("one"),
                                     QStringLiteral("two"), QStringLiteral("few"),
                                     QStringLiteral("many"), QStringLiteral("other"));
    };
    // 0, 1 and 2 have forms of their own; beyond them the last two digits decide. 21 gives one, 22
    // and 104 give few, but 11, 12 and 111 end in a teen and give many. That is why 2 and 22
    // differ.
    const std::pair<qint64, const char *> table[] = {
        {0, "zero"}, {1, "one"},  {2, "two"},   {3, "few"},    {5, "many"},  {11, "many"},
        {21, "one"}, {22, "few"}, {25, "many"}, {111, "many"}, {12, "many"}, {104, "few"},
    };
    for (const auto &[n, expected] : table)
        EXPECT_EQ(form(n), QLatin1String(expected)) << n;
}

TEST_F(TranslateTest, PluralBonusUsesTheKeyTexts)
{
    EXPECT_EQ(AppTranslates::pluralBonus(0, sources()), QStringLiteral("Баллов"));
    EXPECT_EQ(AppTranslates::pluralBonus(21, sources()), QStringLiteral("Балл"));
    EXPECT_EQ(AppTranslates::pluralBonus(22, sources()), QStringLiteral("Балла"));
    setTexts(R"({"pluralBonusMany": "очков"})");
    EXPECT_EQ(AppTranslates::pluralBonus(25, sources()), QStringLiteral("очков"));
}

TEST_F(TranslateTest, LookupGoesBuildConfigThenTranslationFileThenDefault)
{
    // alertError has a row with an empty text and alertRepeat has no row, so the two tell an empty
    // entry from a missing one.
    initTranslate("Ключ\tru\norderTitle\tЗаказ из файла\nalertError\t\n");
    EXPECT_EQ(AppTranslates::orderTitle.toString(sources()), QStringLiteral("Заказ из файла"));
    // An empty text of the file still counts.
    EXPECT_EQ(AppTranslates::alertError.toString(sources()), QString());
    EXPECT_EQ(AppTranslates::alertRepeat.toString(sources()), QStringLiteral("Повторить"));

    // An override is either an object of texts by language, of which ru is taken here, or a plain
    // string.
    setTexts(R"({"orderTitle": {"ru": "Ваш заказ", "en": "Your order"}, "alertError": ""})");
    EXPECT_EQ(AppTranslates::orderTitle.toString(sources()), QStringLiteral("Ваш заказ"));
    // An empty override falls through.
    EXPECT_EQ(AppTranslates::alertError.toString(sources()), QString());
    // A number is neither form; it passes when the config is built and throws when the text is
    // looked up.
    setTexts(R"({"orderTitle": 5})");
    EXPECT_THROW(AppTranslates::orderTitle.toString(sources()), JsonFormatError);
}

TEST_F(TranslateTest, EmptyOverrideShowsTheDefault)
{
    // No translation file is loaded, so the empty override falls through to the default.
    setTexts(R"({"orderTitle": ""})");
    EXPECT_EQ(AppTranslates::orderTitle.toString(sources()), QStringLiteral("Заказ"));
}

TEST_F(TranslateTest, CapitalsUnlessTheDesignTurnsThemOff)
{
    EXPECT_EQ(
        AppTranslates::orderTitle.toUpperCaseIfDefault(sources(), service<ServiceOrvelDesign>()),
        QStringLiteral("ЗАКАЗ"));
    setBuildDesign(R"({"caps": false})");
    EXPECT_EQ(
        AppTranslates::orderTitle.toUpperCaseIfDefault(sources(), service<ServiceOrvelDesign>()),
        QStringLiteral("Заказ"));
}

TEST_F(TranslateTest, MissingTranslationFileFailsInit)
{
    // No file was written. The task is already finished, with its exception stored inside, and
    // rethrows it when run to its end.
    QCoro::Task<> init = service<Translate>().init();
    ASSERT_TRUE(init.isReady());
    EXPECT_THROW(runToEnd(std::move(init)), std::exception);
}

TEST_F(TranslateTest, QmlTextsLookUpByKeyName)
{
    // A file with a header and no rows lets init succeed while leaving the lookups to the
    // defaults.
    initTranslate("Ключ\tru\n");
    const TranslateTexts texts = service<Translate>().texts();
    EXPECT_EQ(texts.text(QStringLiteral("orderSummaryTotal")), QStringLiteral("Итого"));
    EXPECT_EQ(texts.upper(QStringLiteral("orderSummaryTotal")), QStringLiteral("ИТОГО"));
    EXPECT_EQ(texts.pluralBonus(3), QStringLiteral("Балла"));
    EXPECT_EQ(texts.text(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
}

TEST(TranslationFile, ReadsRowsUnderTheHeaderColumns)
{
    // Seven lines give four rows: the header and the two blank lines are dropped. A row above the
    // header has no columns to fill, so before keeps its key and no texts. Header names are
    // trimmed and put in lower case, a written-out line break becomes a real one, and the spaces
    // in and around a key go.
    const ReadTranslateFileResult result =
        TranslatorService::parse(QStringLiteral("before\tignored\n"
                                                "Ключ\t RU \ten\n"
                                                "greeting\tПривет,\\nмир\r\n"
                                                "\n"
                                                "   \t  \n"
                                                "only\tодин\n"
                                                " spaced key \tx\ty\n"));
    EXPECT_TRUE(result.error.isEmpty());
    ASSERT_EQ(result.rows.size(), 4);
    EXPECT_EQ(result.rows[0].key, QStringLiteral("before"));
    EXPECT_TRUE(result.rows[0].translates.isEmpty());
    EXPECT_EQ(result.rows[1].key, QStringLiteral("greeting"));
    EXPECT_EQ(result.rows[1].translates.value(QStringLiteral("ru")),
              QStringLiteral("Привет,\nмир"));
    EXPECT_EQ(result.rows[1].translates.value(QStringLiteral("en")), QString());
    // A short row still gets an entry for its missing column; contains is needed to see that,
    // since value gives an empty string either way.
    EXPECT_TRUE(result.rows[2].translates.contains(QStringLiteral("en")));
    EXPECT_EQ(result.rows[3].key, QStringLiteral("spacedkey"));
    EXPECT_EQ(result.rows[3].translates.value(QStringLiteral("en")), QStringLiteral("y"));
}

TEST(TranslationFile, HeaderOnlyGivesNoRows)
{
    EXPECT_TRUE(TranslatorService::parse(QStringLiteral("Ключ\tru\n")).rows.isEmpty());
    EXPECT_TRUE(TranslatorService::parse(QString()).rows.isEmpty());
}

class TranslateLibraryTest : public RegistryTest
{};

TEST_F(TranslateLibraryTest, ServesTheKeysItIsGivenAndNamesTheRest)
{
    // The key table is passed in from outside: nullopt from it means an unknown key, and the texts
    // object then answers with the name itself and logs it.
    auto keys = std::make_shared<TranslateKeyTable>();
    keys->text = [](const QString &name) -> std::optional<QString> {
        if (name == QLatin1String("known"))
            return QStringLiteral("Текст");
        return std::nullopt;
    };
    keys->upper = [](const QString &name) -> std::optional<QString> {
        if (name == QLatin1String("known"))
            return QStringLiteral("ТЕКСТ");
        return std::nullopt;
    };
    keys->pluralBonus = [](qint64 count) { return QStringLiteral("баллов: %1").arg(count); };
    // No file is written and init is not called; the key functions alone supply the texts.
    const AppAssets assets(tempDir.path());
    const Translate translate(service<ToolsEventBus>(), assets, QStringLiteral("ru"), keys);
    const TranslateTexts texts = translate.texts();

    EXPECT_EQ(texts.text(QStringLiteral("known")), QStringLiteral("Текст"));
    EXPECT_EQ(texts.upper(QStringLiteral("known")), QStringLiteral("ТЕКСТ"));
    EXPECT_EQ(texts.pluralBonus(7), QStringLiteral("баллов: 7"));
    EXPECT_EQ(texts.text(QStringLiteral("unknown")), QStringLiteral("unknown"));
    EXPECT_TRUE(logged(QStringLiteral("Unknown translation key [unknown]")));
}
