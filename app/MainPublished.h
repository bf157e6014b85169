#pragma once
// What the main window publishes to the client's and the decoders' threads: the save location, the
// removable-media flag, the date and save formats, and the windows the client addresses (frames and
// dialogs register while they are open). The UI thread writes; any thread reads.

#include "app/ClientWindows.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"
#include "protocol/IClientHost.h"

#include <array>
#include <atomic>
#include <mutex>

class CMainPublished {
public:
    void SetLocation(const CString& location, BYTE removable);
    // The published location (empty before the first publication) and the removable-media flag.
    void GetLocation(CString& location, BYTE& removable) const;
    CString Location() const;
    void SetFormats(DWORD dateFormat, DWORD saveFormat) {
        m_dateFormat.store(dateFormat);
        m_saveFormat.store(saveFormat);
    }
    DWORD DateFormat() const { return m_dateFormat.load(); }
    DWORD SaveFormat() const { return m_saveFormat.load(); }
    void SetWindow(ClientWindow which, HWND hwnd);
    HWND Window(ClientWindow which) const;

private:
    mutable std::mutex m_lock; // the location and the windows
    CString m_location;
    BYTE m_removable = 0;
    std::array<HWND, 9> m_windows{};
    std::atomic<DWORD> m_dateFormat{0};
    std::atomic<DWORD> m_saveFormat{0};
};
