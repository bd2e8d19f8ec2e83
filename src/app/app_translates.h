/*
 * Expands one macro list into typed constants for the screens' texts, so a misspelt constant fails
 * to compile. A key carries just its name and default text; what it reads as is settled when
 * toString or toUpperCaseIfDefault gets the caller's Sources, so a change of language or
 * configuration leaves nothing stale in the key. keyTable offers the same keys to QML and takes
 * callbacks instead of Sources, because the table is made before those services can be asked. The
 * private constructor keeps the set closed.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringView>

#include "app/libs/orvel_core/translate/translate_key_table.h"

// Forward declarations are enough, because these types appear here just behind references; their
// headers stay out of whatever includes this one.
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;
class Translate;

// Every key with its built-in Russian text. Chosen among the system's texts where the key has
// none of its own: alertAccept, connectConfirmTitle, connectSuccessAction, dialogConnectButton,
// dialogConnectTitle, disconnectTitle, settingsPinAction, settingsPinLocked,
// settingsPinNotConfigured, pluralBonusOther, statusDisplays, statusGuestDisplay.
#define APP_TRANSLATES_KEYS(X)                                                                     \
    X(alertAccept, u"Понятно")                                                                     \
    X(alertError, u"Ошибка")                                                                       \
    X(alertRepeat, u"Повторить")                                                                   \
    X(authErrorTitle, u"Не удалось войти в аккаунт")                                               \
    X(buttonCancel, u"Отмена")                                                                     \
    X(connectConfirmAccept, u"Да, подключить")                                                     \
    X(connectConfirmMessage, u"Вы хотите подключить терминал в\u00A0ресторане %s?")                \
    X(connectConfirmTitle, u"Подключение")                                                         \
    X(connectSuccessAction, u"Отвязать терминал")                                                  \
    X(connectSuccessMessage, u"Терминал №%s\u2028в ресторане %s")                                  \
    X(connectSuccessTitle, u"Вы подключены\nк\u00A0терминалу")                                     \
    X(dialogConnectButton, u"Принять")                                                             \
    X(dialogConnectErrorCode, u"Неверный код")                                                     \
    X(dialogConnectFieldHint, u"Код")                                                              \
    X(dialogConnectMessage, u"Введите код, либо воспользуйтесь\nсканером QR\u2013кода")            \
    X(dialogConnectTitle, u"Подключить\u2028терминал")                                             \
    X(dialogPaymentMessage, u"Пожалуйста, оплатите заказ")                                         \
    X(dialogPaymentSuccessMessageAnonym, u"Спасибо за заказ!")                                     \
    X(dialogPaymentSuccessMessageClientName, u"%s, вам начислено")                                 \
    X(dialogPaymentSuccessTitle, u"Заказ оплачен")                                                 \
    X(dialogPaymentTitle, u"Оплата заказа")                                                        \
    X(disconnectAccept, u"Да, отключить")                                                          \
    X(disconnectMessage, u"Вы хотите отключить терминал в ресторане %s")                           \
    X(disconnectTitle, u"Отвязать терминал")                                                       \
    X(errorConnection, u"Не удалось подключиться к интернету")                                     \
    X(errorUnknown, u"Что-то пошло не так")                                                        \
    X(orderFutureBonuses, u"Начислится баллов")                                                    \
    X(orderFutureBonusesAnonym, u"Вы могли бы накопить")                                           \
    X(orderModifiersTitle, u"Добавки")                                                             \
    X(orderPromotions, u"Акций сработало")                                                         \
    X(orderSummaryDiscount, u"Скидка по акциям")                                                   \
    X(orderSummaryName, u"Сумма заказа")                                                           \
    X(orderSummaryPoints, u"Спишется баллов")                                                      \
    X(orderSummaryTotal, u"Итого")                                                                 \
    X(orderTitle, u"Заказ")                                                                        \
    X(pluralBonusZero, u"Баллов")                                                                  \
    X(pluralBonusOne, u"Балл")                                                                     \
    X(pluralBonusTwo, u"Балла")                                                                    \
    X(pluralBonusFew, u"Балла")                                                                    \
    X(pluralBonusMany, u"Баллов")                                                                  \
    X(pluralBonusOther, u"Балла")                                                                  \
    X(profileGreeting, u"Привет,")                                                                 \
    X(recommendationsTitle, u"Рекомендуем\nпопробовать")                                           \
    X(settingsPinAction, u"Принять")                                                               \
    X(settingsPinErrorCode, u"Неверный код")                                                       \
    X(settingsPinLocked, u"Слишком много попыток. Повторите через %s")                             \
    X(settingsPinNotConfigured, u"Пинкод не настроен")                                             \
    X(settingsPinTitle, u"Введите пинкод")                                                         \
    X(statusDisplays, u"Мониторы: %s")                                                             \
    X(statusGuestDisplay, u"(гость)")

// The key of every fixed text shown to guests and staff. A key's text comes from the build
// configuration's override, else from the translation file, else from its built-in default,
// looked up afresh at every call. Screens and services read the texts through Translate.
class AppTranslates
{
public:
    // Where a key's text is found.
    struct Sources
    {
        // Sources owns nothing: both services must outlive it, so build it for a call rather than
        // store it. It is filled by position, the build configuration first and the translation
        // second.
        const ServiceOrvelBuildConfig &builds;
        const Translate &translate;
    };

// X(alertError, ...) becomes `static const AppTranslates alertError;` here, and the text goes
// unused. The class may declare members of its own still incomplete type, but each needs one
// definition in a source file, for which APP_TRANSLATES_KEYS stays defined. Static initialisers in
// other files must not count on these objects being ready.
#define GS_DECLARE_KEY(name, text) static const AppTranslates name;
    APP_TRANSLATES_KEYS(GS_DECLARE_KEY)
#undef GS_DECLARE_KEY

    const QString &name() const
    {
        // The reference lives as long as the key object. That is the whole run for the static
        // constants, but byName returns a copy: a reference kept from `byName(x)->name()` dangles
        // once the statement ends.
        return m_name;
    }
    const QString &defaultText() const
    {
        return m_defaultText;
    }

    // Takes no values for the %s places, so putting them in is left to the caller. Order matters:
    // connectSuccessMessage has two, the terminal's number first and the restaurant second, and an
    // override or translation has to keep that order.
    QString toString(const Sources &sources) const;
    // In capitals unless the design says "caps" is off.
    QString toUpperCaseIfDefault(const Sources &sources, const ServiceOrvelDesign &design) const;

    // The Russian plural form of a whole number; 0, 1 and 2 take their own texts first.
    static QString plural(qint64 count, const QString &zero, const QString &one, const QString &two,
                          const QString &few, const QString &many, const QString &other);
    // Takes Sources because its texts are keys still to be resolved, whereas plural() is given
    // finished strings. In the built-in texts zero and many read the same, as do two, few and
    // other; an override can set them apart.
    static QString pluralBonus(qint64 count, const Sources &sources);

    static const QList<AppTranslates> &values();
    // The result may be empty, so test it before use, above all for names that come from outside
    // C++ and were not checked by the compiler.
    static std::optional<AppTranslates> byName(QStringView name);
    // These keys as the translation library serves them to QML. `sources` and `design` are
    // asked at every text: the sources include the translation that holds this table.
    static std::shared_ptr<const TranslateKeyTable>
    keyTable(std::function<Sources()> sources, std::function<const ServiceOrvelDesign &()> design);

private:
    // Private, so code outside the class can copy a key but not invent one that is missing from
    // values() or the macro list.
    AppTranslates(const char *name, const char16_t *defaultText);

    // Neither string is const, which leaves keys assignable, as QList requires of its elements for
    // some operations.
    QString m_name;
    QString m_defaultText;
};
