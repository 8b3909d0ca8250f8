/*
 * Keeps the control's value in a Qt date and time editor and converts it on each read and write.
 */
#include "framework/LClock.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "toolbox/Ticks.h"

#include <QDateTimeEdit>
#include <QSignalBlocker>

LClock::LClock(const LLayoutData& data) : LControl(data), mEdit(new QDateTimeEdit)
{
    const std::string kind = data.GetString("kind", "time");
    mEdit->setDisplayFormat(kind == "date" ? QStringLiteral("yyyy-MM-dd")
                                           : QStringLiteral("HH:mm:ss"));
    mEdit->setDateTime(QDateTime::currentDateTime());
    QObject::connect(mEdit, &QDateTimeEdit::dateTimeChanged, [this] {
        UEventLoopGuard::Run([this] { BroadcastValueMessage(); });
    });
    SetWidget(mEdit);
}

SInt32 LClock::GetValue() const
{
    // Dates from early 1972 on lie more than 2^31 seconds after 1904 and come out negative;
    // SetValue's UInt32 cast turns them back.
    return static_cast<SInt32>(UnixTimeToMacDate(mEdit->dateTime().toSecsSinceEpoch()));
}

void LClock::SetValue(SInt32 value)
{
    if (value == GetValue())
        return;
    {
        // Qt's change signal is held back so that the one broadcast is the call below.
        const QSignalBlocker block(mEdit);
        mEdit->setDateTime(QDateTime::fromSecsSinceEpoch(MacDateToUnixTime(UInt32(value))));
    }
    BroadcastValueMessage();
}
