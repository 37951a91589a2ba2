// The computer's name, for what the program records about where it ran.
#include <QString>
#include <QSysInfo>

#include "platform/documents.h"

std::string ComputerName() {
    return QSysInfo::machineHostName().toStdString();
}
