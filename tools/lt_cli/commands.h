// The commands of lt-cli; each takes its arguments (the command name first) and returns
// the exit code.
#pragma once

#include <QStringList>

namespace cli {

int RunIdentify(const QStringList& arguments);
int RunGet(const QStringList& arguments);
int RunSend(const QStringList& arguments);
int RunDiff(const QStringList& arguments);
int RunReport(const QStringList& arguments);
int RunMeasure(const QStringList& arguments);
int RunPublish(const QStringList& arguments);
int RunRecord(const QStringList& arguments);
int RunVideo(const QStringList& arguments);
int RunData(const QStringList& arguments);
int RunTeach(const QStringList& arguments);
int RunResetMaxMin(const QStringList& arguments);
int RunBaud(const QStringList& arguments);
int RunXflash(const QStringList& arguments);
int RunSearch(const QStringList& arguments);
int RunRaw(const QStringList& arguments);
int RunConvert(const QStringList& arguments);
int RunStats(const QStringList& arguments);

}  // namespace cli
