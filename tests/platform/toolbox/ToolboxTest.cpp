/*
 * Checks the basic toolbox calls: four-character codes, ticks, byte order, dates, random numbers,
 * exceptions and rectangles. The clock, the random seed and the time zone are state of the whole
 * process. A test therefore sets what it needs first, and those that replace the clock or the zone
 * put it back at their end.
 */
#include "toolbox/ByteOrder.h"
#include "toolbox/DateTimeUtils.h"
#include "toolbox/LException.h"
#include "toolbox/MacTypes.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

TEST(Toolbox, FourCharCodesAreBigEndian)
{
    EXPECT_EQ(FourCCToString('XCSL'), "XCSL");
    EXPECT_EQ(StringToFourCC("pSET"), static_cast<FourCharCode>('pSET'));
}

TEST(Toolbox, TestClockReplacesTicks)
{
    UInt32 now = 1000;
    // The clock reads now by reference, so adding to now moves the time; it must be uninstalled
    // before now goes out of scope.
    TestClock::Install([&] { return now; });
    EXPECT_EQ(TickCount(), 1000u);
    // A tick is a sixtieth of a second; 1000 ticks give 16666666 microseconds, rounded down.
    EXPECT_EQ(Microseconds(), 1000u * 1000000 / 60);
    now += 6;
    EXPECT_EQ(TickCount(), 1006u);
    EXPECT_EQ(Microseconds(), 1006u * 1000000 / 60);
    TestClock::Uninstall();
}

TEST(Toolbox, SleepUntilLetsTheTestClockReachTheTick)
{
    UInt32 now = 1000;
    UInt32 slept = 0;
    TestClock::Install([&] { return now; });
    // Sleeping moves the test's clock itself, since no real time passes in it.
    TestClock::SetSleeper([&](UInt32 ticks) {
        now += ticks;
        slept += ticks;
    });
    TestClock::SleepUntil(1003);
    EXPECT_EQ(now, 1003u);
    TestClock::SleepUntil(1001); // already past
    // Only the first call slept, from 1000 to 1003.
    EXPECT_EQ(slept, 3u);
    TestClock::Uninstall();
}

TEST(Toolbox, NumbersHandedOverBigEndianLieInMemoryHighByteFirst)
{
    const UInt32 v = EndianU32_NtoB(0x01020304u);
    UInt8 bytes[4];
    std::memcpy(bytes, &v, 4);
    EXPECT_EQ(LoadU32(bytes), 0x01020304u);
    const UInt16 s = EndianU16_NtoB(0xA1B2);
    std::memcpy(bytes, &s, 2);
    EXPECT_EQ(LoadU16(bytes), 0xA1B2);
    EXPECT_EQ(EndianS32_BtoN(EndianS32_NtoB(-5)), -5);
}

TEST(Toolbox, DatesCountFrom1904)
{
    // The 66 years from 1904 to 1970 have 24107 days of 86400 seconds.
    EXPECT_EQ(UnixTimeToMacDate(0), 2082844800u);
    EXPECT_EQ(MacDateToUnixTime(2082844800u), 0);
    // This date lies before 1904, where the unsigned count would wrap; it is held at 0.
    EXPECT_EQ(UnixTimeToMacDate(-3000000000LL), 0u);
}

TEST(Toolbox, RandomFollowsTheSeed)
{
    QDRandSeed() = 1;
    const SInt16 first = Random();
    // One step from seed 1 multiplies it by 16807, which still fits in SInt16, so the result
    // equals the new seed.
    EXPECT_EQ(QDRandSeed(), 16807);
    EXPECT_EQ(first, SInt16(16807));
    QDRandSeed() = 1;
    EXPECT_EQ(Random(), first);
}

TEST(Toolbox, ExceptionsCarryTheirCode)
{
    try {
        Throw_(err_NilPointer);
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        EXPECT_STREQ(e.what(), "error 'nilP'");
    }
    // The order is top, left, bottom, right, and a point gives its vertical place first. The left
    // edge belongs to the rectangle, the bottom edge does not.
    Rect r{10, 10, 20, 30};
    EXPECT_EQ(r.Width(), 20);
    EXPECT_TRUE(PtInRect(Point{15, 10}, r));
    EXPECT_FALSE(PtInRect(Point{20, 10}, r));
}

// A file date is kept as local time; its text is the day it shows, whatever the time zone.
TEST(Toolbox, DateStringsShowTheStoredLocalDay)
{
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned.
    const std::string before = saved != nullptr ? saved : "";
    // Nine hours ahead of UTC: a second conversion to local time would show 6 March.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // 5 March 2024, 23:30, as a local date counted from 1904.
    const UInt32 lateEvening = UnixTimeToMacDate(1709681400);
    Str255 text;
    DateString(lateEvening, shortDate, text);
    const std::string shortText = text.ToString();
    DateString(lateEvening, longDate, text);
    const std::string longText = text.ToString();
    if (saved != nullptr)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_NE(shortText.find('5'), std::string::npos) << shortText;
    EXPECT_EQ(shortText.find('6'), std::string::npos) << shortText;
    EXPECT_NE(longText.find("2024"), std::string::npos) << longText;
    EXPECT_NE(longText, shortText);
}
