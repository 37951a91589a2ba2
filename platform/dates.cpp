// Date and time texts of the local time.
#include <QDateTime>

#include "platform/timing.h"

std::string DateStr() {
    return QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy")).toStdString();
}

std::string TimeStr() {
    return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}
