/*
 * Converts recorder times to and from broken-down fields through gmtime_r and timegm, so no local
 * zone enters. It also measures the save location's free space: the Windows path is mapped, the
 * nearest existing folder is found, and the file systems the optical-disc check names are refused.
 */
#include "app/TimeServices.h"

#include "platform/base/FileSystem.h"
#include "platform/base/WindowsPath.h"

#include <ctime>
#include <string>
#include <sys/statfs.h>

namespace {

// The statfs f_type values that the optical-disc check below compares against.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

// The nearest existing folder of a path (the path itself when it exists).
std::string NearestExisting(std::string path) {
    // Example: for /media/usb/saves/today where only /media/usb exists, each pass cuts at the last
    // slash until /media/usb is found. A path with no slash yields ".", and cutting at position 0
    // keeps "/" and stops there.
    while (!path.empty() && !DirectoryExists(path.c_str()) && !FileExists(path.c_str())) {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            return ".";
        }
        path.erase(slash == 0 ? 1 : slash);
        if (path == "/") {
            break;
        }
    }
    return path.empty() ? "." : path;
}

} // namespace

void TimeToUserTime(LONGLONG t, int out[6]) {
    if (t < 0 || out == nullptr) {
        return;
    }
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    if (gmtime_r(&tt, &tm) == nullptr) {
        return;
    }
    out[0] = tm.tm_year + 1900;
    // The month stays 0-11 as tm gives it, but the day becomes 0-based for the pickers;
    // TimeToCTime adds the one back.
    out[1] = tm.tm_mon;
    out[2] = tm.tm_mday - 1;
    out[3] = tm.tm_hour;
    out[4] = tm.tm_min;
    out[5] = tm.tm_sec;
}

DWORD TimeToCTime(const int fields[6]) {
    std::tm tm{};
    tm.tm_year = fields[0] - 1900;
    tm.tm_mon = fields[1];
    tm.tm_mday = fields[2] + 1;
    tm.tm_hour = fields[3];
    tm.tm_min = fields[4];
    tm.tm_sec = fields[5];
    // timegm normalizes out-of-range fields, which is what carries day 31 of a 30-day month into
    // the next month.
    return DWORD(timegm(&tm));
}

bool GetDiskFreeText(const char* location, DWORD* freeMByte, DWORD* totalMByte) {
    if (location == nullptr || *location == '\0') {
        return false;
    }
    const std::string path = NearestExisting(MapWindowsPath(location));
    struct statfs fs {};
    // When statfs itself fails, this check is skipped and GetDiskFreeSpace decides.
    if (statfs(path.c_str(), &fs) == 0 && (long(fs.f_type) == kIso9660Magic || long(fs.f_type) == kUdfMagic)) {
        return false;
    }
    ULONGLONG freeBytes = 0;
    ULONGLONG totalBytes = 0;
    if (!GetDiskFreeSpace(path.c_str(), &freeBytes, &totalBytes)) {
        return false;
    }
    if (freeMByte) {
        *freeMByte = DWORD(freeBytes / 1048576);
    }
    if (totalMByte) {
        *totalMByte = DWORD(totalBytes / 1048576);
    }
    return true;
}
