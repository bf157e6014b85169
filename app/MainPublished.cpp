/*
 * Each setter and getter takes m_lock, so GetLocation on any thread reads the location and the
 * removable flag as one pair written by a single SetLocation, never a new location with an old
 * flag.
 */
#include "app/MainPublished.h"

void CMainPublished::SetLocation(const CString& location, BYTE removable) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_location = location;
    m_removable = removable;
}

void CMainPublished::GetLocation(CString& location, BYTE& removable) const {
    std::lock_guard<std::mutex> lock(m_lock);
    location = m_location;
    removable = m_removable;
}

CString CMainPublished::Location() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_location;
}

void CMainPublished::SetWindow(ClientWindow which, HWND hwnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The ClientWindow value indexes the nine-slot window array directly.
    m_windows[std::size_t(which)] = hwnd;
}

HWND CMainPublished::Window(ClientWindow which) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_windows[std::size_t(which)];
}
