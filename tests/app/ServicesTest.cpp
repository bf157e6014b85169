#include "app/OsVersion.h"
#include "app/RemovableMedia.h"
#include "app/TimeServices.h"
#include "tests/app/AppTestEnv.h"
#include "tests/support/UtcTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(TimeServicesTest, UserTimeIsTheUtcBreakdownAndNegativeTimesWriteNothing) {
    int out[6] = {-1, -1, -1, -1, -1, -1};
    TimeToUserTime(-5, out);
    for (int v : out) {
        EXPECT_EQ(v, -1);
    }
    TimeToUserTime(1252583709, out); // 2009-09-10 11:55:09 UTC
    const int expected[6] = {2009, 8, 9, 11, 55, 9};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i], expected[i]);
    }
}

TEST(TimeServicesTest, RecorderTimeRoundTripsInEveryZoneAndSeasonAndOnTheDaysTheClockChanges) {
    // Recorder times count the recorder's wall clock as if it were UTC: the fields of any second,
    // the hour this computer's clock skips in spring and the hour it repeats in autumn included,
    // come back as the same count, whatever zone this computer is in.
    const LONGLONG times[] = {
        1246449600,                  // 2009-07-01 12:00
        1262347200,                  // 2010-01-01 12:00
        Utc(2026, 2, 7, 2, 30),      // New York skips 02:00-03:00
        Utc(2026, 2, 28, 2, 0),      // Berlin skips 02:00-03:00
        Utc(2026, 2, 28, 2, 59, 59), //
        Utc(2026, 10, 0, 1, 30),     // New York repeats 01:00-02:00
        Utc(2026, 9, 24, 2, 30),     // Berlin repeats 02:00-03:00
    };
    for (const char* zone : {"Europe/Berlin", "Asia/Seoul", "America/New_York", "UTC"}) {
        ScopedEnv tz("TZ", zone);
        for (LONGLONG t : times) {
            SCOPED_TRACE(testing::Message() << zone << " " << t);
            int fields[6] = {};
            TimeToUserTime(t, fields);
            EXPECT_EQ(LONGLONG(TimeToCTime(fields)), t);
        }
    }
    // Fields past their range carry over as the pickers rely on: 31 April is 1 May.
    ScopedEnv tz("TZ", "America/New_York");
    const int overflow[6] = {2026, 3, 30, 2, 30, 0};
    EXPECT_EQ(TimeToCTime(overflow), Utc(2026, 4, 0, 2, 30));
}

TEST(TimeServicesTest, DiskFreeAsksTheNearestExistingFolder) {
    AppTestEnv env;
    DWORD freeMb = 7;
    DWORD totalMb = 7;
    EXPECT_TRUE(GetDiskFreeText((env.Root() / "not" / "yet").c_str(), &freeMb, &totalMb));
    EXPECT_GT(totalMb, 0u);
    EXPECT_LE(freeMb, totalMb);
    freeMb = totalMb = 7;
    EXPECT_FALSE(GetDiskFreeText("", &freeMb, &totalMb));
    EXPECT_EQ(freeMb, 7u);
    EXPECT_EQ(totalMb, 7u);
}

TEST(OsVersionTest, OnlyTheNtFamilyRuns) {
    struct Case {
        OsPlatform platform;
        DWORD major, minor;
        const char* sp;
        int cls;
    };
    const Case cases[] = {
        {OsPlatform::NtFamily, 5, 0, "", 1},    {OsPlatform::NtFamily, 5, 1, "", 2},
        {OsPlatform::NtFamily, 4, 0, "", 0},    {OsPlatform::NtFamily, 6, 1, "", 0},
        {OsPlatform::Legacy9x, 4, 10, " A", 5}, {OsPlatform::Legacy9x, 4, 10, "", 4},
        {OsPlatform::Legacy9x, 4, 10, " B", 4}, {OsPlatform::Legacy9x, 4, 90, "", 6},
        {OsPlatform::Legacy9x, 4, 0, "", 3},    {OsPlatform::Legacy9x, 3, 10, "", 3},
        {OsPlatform::Other, 1, 0, "", 7},
    };
    for (const Case& c : cases) {
        OsVersionInfo info;
        info.platform = c.platform;
        info.major = c.major;
        info.minor = c.minor;
        info.servicePack = c.sp;
        EXPECT_EQ(OsVersionClass(info), c.cls) << c.major << "." << c.minor;
    }
    OsVersionInfo failed;
    failed.queryFailed = true;
    EXPECT_EQ(OsVersionClass(failed), 7);
    EXPECT_LT(GetOsVersionClass(), 3);
}

TEST(OsVersionTest, TheFileVersionComesFromTheBuild) {
    WORD v[4] = {9, 9, 9, 9};
    EXPECT_TRUE(GetModuleVersion("/any/path", v));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 0);
}

TEST(RemovableMediaTest, TheEnvironmentForcesEitherAnswer) {
    {
        ScopedEnv force("KELO_REMOVABLE_MEDIA", "1");
        EXPECT_TRUE(CRemovableMedia::IsProgramOnRemovableMedia());
    }
    {
        ScopedEnv force("KELO_REMOVABLE_MEDIA", "0");
        EXPECT_FALSE(CRemovableMedia::IsProgramOnRemovableMedia());
    }
    // A memory file system has no block device: not removable.
    EXPECT_FALSE(CRemovableMedia::IsOnRemovableMedia("/proc/self/status"));
}

} // namespace
