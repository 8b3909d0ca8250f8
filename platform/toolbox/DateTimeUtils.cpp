#include "toolbox/DateTimeUtils.h"

#include "toolbox/Ticks.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

void DateString(UInt32 dateTime, DateForm longFlag, Str255& result, const void*)
{
    // The 1904-based count already holds local time: read it as UTC to keep it unchanged.
    const QDate date = QDateTime::fromSecsSinceEpoch(MacDateToUnixTime(dateTime), QTimeZone::utc()).date();
    const QLocale::FormatType form = longFlag == shortDate ? QLocale::ShortFormat : QLocale::LongFormat;
    result.Assign(QLocale::system().toString(date, form).toStdString());
}
