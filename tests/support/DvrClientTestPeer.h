#pragma once
// What a test or the fuzz target sets of a client to put it in the state a message is to find:
// the flags a running connection would have set, and the hello reply's fields.

#include "protocol/DvrClient.h"
#include "protocol/MessageIds.h"

#include <atomic>
#include <functional>
#include <mutex>

struct DvrClientTestPeer {
    static std::atomic<BYTE>& Connected(CDvrClient& client) { return client.m_login.m_bConnected; }
    static std::atomic<BYTE>& Live(CDvrClient& client) { return client.m_live.m_bLive; }
    static std::atomic<bool>& LiveAsked(CDvrClient& client) { return client.m_live.m_liveAsked; }
    static void SetRemotePlay(CDvrClient& client, bool on) {
        std::lock_guard lock(client.m_play.m_lock);
        client.m_play.m_state.remotePlay = on;
    }
    static std::atomic<BYTE>& Backup(CDvrClient& client) { return client.m_backup.m_bBackup; }
    static std::atomic<BYTE>& Recording(CDvrClient& client) { return client.m_commands.m_bRecording; }
    static std::atomic<DWORD>& AudioChannelMask(CDvrClient& client) { return client.m_media.m_audioChannelMask; }
    // Waits until remote playback's sender has carried out every play command and sent every
    // request, and its clock has handed on every frame it was given.
    static bool WaitPlayClockIdle(CDvrClient& client, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return client.m_play.WaitIdle(limit);
    }
    // The client asked what `answerId` answers, unless that is open already: the answer a test
    // feeds then finds its request. An accepted request (a running playback or upgrade) for the
    // recorder's word on accepted work.
    static void Asked(CDvrClient& client, WORD answerId, bool accepted = false) {
        const WORD request = CRequestLedger::RequestOf(answerId);
        if (request == 0 || client.m_requests.IsOpen(request)) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        client.m_requests.Enter(request, now, {client.m_timing.answerDeadline, client.m_timing.answerLimit});
        if (accepted) {
            client.m_requests.Take(request == Msg::PLAY_ON_REQ ? Msg::PLAY_ON_ACK : Msg::FW_UPDATE_ACK, true, now);
        }
    }
    // Forgets every request the ledger holds, as a new connection does.
    static void ForgetRequests(CDvrClient& client) { client.m_requests.Clear(); }
    // Changes the kept hello reply under the client's lock.
    static void EditHello(CDvrClient& client, const std::function<void(HelloInfo&)>& edit) {
        std::lock_guard lock(client.m_login.m_infoLock);
        edit(client.m_login.m_hello);
    }
};
