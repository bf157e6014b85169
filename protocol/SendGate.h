#pragma once
// What may still go to the recorder, by what went to it and came from it before: nothing after
// BYE48; after RPLAY_STOP (which also answers the recorder's PLAY_ON_FAIL) no play command until
// the recorder acknowledges a new playback; after PLAY_PAUSE no flow credit until a play command
// moves playback on.
// A message of a thread that acted on an older state (a credit counted before a pause, a step that
// completes while the operator stops) is dropped here, in send order, so that no caller has to
// check.
// Threads: none of its own; the link calls it under its send lock, which orders it with the sends.

#include "platform/base/WinTypes.h"

class CSendGate {
public:
    // Whether the message may go; when it may, what it changes for the messages after it.
    bool Admit(WORD id);
    // The recorder acknowledged PLAY_ON_REQ: play commands may go.
    void PlaybackStarted();
    // A new connection: nothing said yet.
    void Reset();

    bool IsByeSent() const { return m_byeSent; }

private:
    enum class Play { Off, Running, Paused };

    Play m_play = Play::Off;
    bool m_byeSent = false;
};
