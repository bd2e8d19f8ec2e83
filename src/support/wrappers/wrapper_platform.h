#pragma once

#include <QString>
#include <QSysInfo>

// The operating system the program runs on, as the backends want to hear it.
class WrapperPlatform
{
public:
    QString operatingSystem() const { return QSysInfo::productType(); }
    QString operatingSystemVersion() const { return QSysInfo::productVersion(); }
};
