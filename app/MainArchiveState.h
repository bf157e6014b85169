#pragma once
// What the main window keeps for the remote search frame: the search to return to after playback
// and the copies it kept between openings, and the open frame's reply sink. UI thread only (the
// client's replies reach the sink through the main window's queued calls).

#include "archive/ArchiveHost.h"

class CMainArchiveState {
public:
    // What the remote search frame keeps between openings; emptied when a connection starts or ends.
    ArchiveResume& Resume() { return m_resume; }
    // The frame keeps a search to return to after playback ("nothing found" offers it again).
    bool HasSearchToReturn() const { return m_resume.record.active != 0; }
    void Forget() {
        m_resume.ClearRecord();
        m_resume.FreeCopies();
    }
    // The open search frame's reply sink (null when it closes).
    void SetSink(ISearchReplySink* sink) { m_pSink = sink; }
    // The frame takes a reply if it is still open.
    void DeliverReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) {
        if (m_pSink != nullptr) {
            m_pSink->OnSearchReply(readyMessage, std::move(bytes), count);
        }
    }
    void ClearBusy() {
        if (m_pSink != nullptr) {
            m_pSink->OnSearchBusyCleared();
        }
    }

private:
    ArchiveResume m_resume;
    ISearchReplySink* m_pSink = nullptr;
};
