#include "toolbox/TimeString.h"

#include "toolbox/Ticks.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

void TimeString(UInt32 dateTime, Boolean wantSeconds, Str255& result, const void*)
{
    // The 1904-based count already holds local time: read it as UTC to keep it unchanged.
    const QTime time = QDateTime::fromSecsSinceEpoch(MacDateToUnixTime(dateTime), QTimeZone::utc()).time();
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (wantSeconds && !format.contains(QLatin1Char('s'))) {
        // The short form's minutes are followed by the seconds in the same style.
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    result.Assign(QLocale::system().toString(time, format).toStdString());
}
