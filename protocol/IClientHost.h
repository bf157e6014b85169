#pragma once
// What the recorder client needs of the main window. The client calls these from its connect and
// socket threads as well as from the UI thread: an implementation queues every call that touches a
// window to the UI thread and never blocks the caller on it (a worker never waits for the UI thread).
// Calls that read state answer from values the UI thread publishes (atomics or data under a lock).

#include "platform/base/WinTypes.h"
#include "protocol/ReasonCodes.h"

#include <string>
#include <vector>

// What a notice is about: the main window shows it over the window that asked, when that is open.
enum class NoticeSubject {
    General,  // anything else: over the main window
    Search,   // a search frame's request
    Firmware, // the firmware upgrade
};

// What happened in the client that the main window's face shows. The client only reports; which
// buttons show it, and how, is the main window's to decide.
enum class ClientEvent {
    ConnectionState, // 1 the client stands for a connection (made), 0 it is being ended (Disconnect)
    LoggedIn,        // 1: the hello reply was accepted, live view and talk may be asked for
    LiveState,       // 1 live view was asked for, 0 it stopped
    ChannelLayout,   // the tiles (4, 9 or 16) the client gave the video window
    AudioOutState,   // 1 audio output runs, 0 it stopped
    TalkState,       // kTalkEnded, kTalkAsked (below)
    RecordingState,  // 1 the recorder records, 0 it does not
    PtzMode,         // the PTZ dialog's mode: 0 pan, 1 zoom, -1 closed
    PlaybackState,   // 1 remote playback is starting, 0 it stopped
    PlayMode,        // the play mode the operator chose (PlayModes.h): backward, forward or pause
};

// What happened in the client that a window other than the main window's face acts on: an answer
// came, a stream started or ended, the connection ends. The client only reports; which window acts
// on it, and which window closes, is the program's to decide. wParam and lParam are as each says.
enum class ClientReport {
    ConnectionEnding,      // Disconnect began; wParam 1 when a backup was running
    ConnectionEnded,       // the connection's threads have ended
    LiveStopped,           // live view stopped
    PtzClosed,             // the PTZ dialog was closed; wParam 1 when its keypad mode was on
    PtzAvailability,       // the recorder answered the PTZ channel: wParam 1 none, 2 available; lParam 0 in keypad mode
    PtzRightLost,          // the account lost the PTZ right while the PTZ dialog was open; wParam the PTZ mode
    RightsChanged,         // the account's rights changed; wParam the kReportRight* bits it holds
    SetupRecordAnswered,   // the setup record asked for came, or will not come
    SetupReset,            // the recorder was asked to reset its setup
    RecorderTime,          // the recorder's clock came; wParam the time
    PlaybackStarted,       // the recorder accepted the operator's playback
    BackupSize,            // the size of the backup asked for came; wParam kilobytes
    BackupSizeUnanswered,  // the size of the backup asked for did not come in time
    BackupStarted,         // the download writer opened its set; wParam the backup's kilobytes
    BackupProgress,        // wParam kilobytes written so far
    BackupEnded,           // the backup ended (finished, stopped or failed)
    TalkAccepted,          // the recorder accepted the operator's talk
    TalkRefused,           // the recorder refused talk, or ended it
    FirmwareAccepted,      // the recorder accepted the firmware image's announcement
    FirmwareRefused,       // wParam the reason
    FirmwareUnanswered,    // the announcement was not answered in time
    FirmwareReceived,      // the recorder received the whole image
    FirmwareReceiveFailed, // wParam the reason
    FirmwareDone,          // the recorder finished the upgrade
    FirmwareFailed,        // wParam the reason
};

// The bits of ClientReport::RightsChanged: the rights the account holds now.
inline constexpr WPARAM kReportRightSetup = 1;
inline constexpr WPARAM kReportRightPlayback = 2;
inline constexpr WPARAM kReportRightBackup = 4;

// The values of ClientEvent::TalkState: talk ended or withdrawn, or asked for and not answered yet.
// (That talk runs is the main window's own to show: it starts the microphone.)
inline constexpr int kTalkEnded = 0;
inline constexpr int kTalkAsked = 2;

class IClientHost {
public:
    virtual ~IClientHost() = default;

    // Notice 0x5226: lParam = category << 16 | code, about `subject`.
    virtual void PostNotice(LPARAM notice, NoticeSubject subject) = 0;
    // Something happened that a window acts on (wParam, lParam: as ClientReport says).
    virtual void Report(ClientReport report, WPARAM wParam, LPARAM lParam) = 0;
    // Something the main window's face shows happened (value: as ClientEvent says).
    virtual void ReportEvent(ClientEvent event, int value) = 0;

    // The local log (kind, sub-kind, a 32-character and a 128-character text); safe from any thread.
    virtual void WriteLocalLog(int kind, int subKind, const char* text32, const char* text128) = 0;

    // The connect thread could not connect: the UI thread disconnects the client (which waits for the
    // connect thread) and then shows the notice.
    virtual void PostConnectFailed(LPARAM notice) = 0;
    // The recorder is not of the served product: the UI thread shows "Not KELO1000 !".
    virtual void PostWrongProduct() = 0;
    // A file this computer was writing could not be written (error: the system's error number) in
    // `folder`: the notice names the folder. Without a window to name it in, the notice alone.
    virtual void PostLocalWriteFailure(int error, const std::string& folder) {
        (void)folder;
        PostNotice(LocalWriteNotice(error), NoticeSubject::General);
    }

    // A finished search reply for the remote search frame, handed over whole: readyMessage is the
    // frame's message (0x5234-0x5238 with `count` records of records, 0x523A-0x523C with the reply's
    // bytes). Delivered to the frame only if it is still open; the frame's busy flag is cleared.
    virtual void DeliverSearchReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) = 0;
    // Clears the search frame's busy flag (the request that set it was answered).
    virtual void ClearSearchBusy() = 0;
};
