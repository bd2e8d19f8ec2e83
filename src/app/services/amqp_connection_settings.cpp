/*
 * Makes a connection name from eight random letters or digits, an underscore and the component
 * key, so connections of one component can be told apart.
 */
#include "amqp_connection_settings.h"

#include <QRandomGenerator>

QString AmqpConnectionSettings::randomConnectionName(const QString &componentKey)
{
    static constexpr char alphabet[] =
        "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890";
    // Leaves out the terminating zero; bounded() excludes its limit, so the index runs from 0 to
    // 61.
    static constexpr int alphabetSize = sizeof(alphabet) - 1;
    QString name;
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(alphabetSize)]);
    return name + QLatin1Char('_') + componentKey;
}
