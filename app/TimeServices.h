#pragma once
// Conversions between recorder times and the broken-down fields of the archive's pickers, and the
// free space of the save location.
//
// A recorder time is the recorder's wall clock counted as seconds since 1970 as if it were UTC: it
// is broken down and built up as UTC, never through this computer's zone, so that an hour this
// computer's clock skips or repeats is still an hour of recordings like any other.

#include "platform/base/WinTypes.h"

// The time broken down as UTC into year (full), month 0-11, day of month 0-30, hour, minute,
// second. A negative time writes nothing.
void TimeToUserTime(LONGLONG t, int out[6]);

// The recorder time of the fields as TimeToUserTime gives them. Fields out of their range carry
// over (day 31 of a 30-day month is the 1st of the next).
DWORD TimeToCTime(const int fields[6]);

// Free and total space of the file system holding the save location, in megabytes (truncated).
// False, outputs untouched, when it cannot be asked or the location is on an optical disc.
bool GetDiskFreeText(const char* location, DWORD* freeMByte, DWORD* totalMByte);
