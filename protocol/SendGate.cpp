/*
 * Decides whether each outgoing message may go, from two pieces of state: whether BYE48 has gone,
 * and whether playback is off, running or paused. Admit both judges a message and applies its
 * effect, so it must be called in send order; PlaybackStarted opens play commands and Reset clears
 * both for a new connection.
 */
#include "protocol/SendGate.h"

#include "protocol/MessageIds.h"
#include "protocol/Trace.h"

namespace {

bool IsPlayCommand(WORD id) {
    switch (id) {
    case Msg::PLAY_PREV_STEP:
    case Msg::PLAY_BACKWARD:
    case Msg::PLAY_FORWARD:
    case Msg::PLAY_PAUSE:
    case Msg::PLAY_NEXT_STEP:
    case Msg::PLAY_STEP_DATA:
    case Msg::PLAY_CH_CHANGE:
        return true;
    default:
        return false;
    }
}

// The commands after which the recorder sends frames again, and so may be given credit.
bool MovesPlayback(WORD id) {
    return id == Msg::PLAY_PREV_STEP || id == Msg::PLAY_BACKWARD || id == Msg::PLAY_FORWARD ||
           id == Msg::PLAY_NEXT_STEP;
}

} // namespace

bool CSendGate::Admit(WORD id) {
    if (m_byeSent) {
        Trace("Send...%s... after BYE48, dropped\n", MessageName(id, MsgDir::Out));
        return false;
    }
    // BYE48 itself is admitted, and from then on every message, including another BYE48, is
    // dropped at the check above.
    if (id == Msg::BYE48) {
        m_byeSent = true;
        m_play = Play::Off;
        return true;
    }
    if (id == Msg::RPLAY_STOP) {
        m_play = Play::Off;
        return true;
    }
    if (!IsPlayCommand(id)) {
        return true;
    }
    if (m_play == Play::Off) {
        Trace("Send...%s... no playback runs, dropped\n", MessageName(id, MsgDir::Out));
        return false;
    }
    if (id == Msg::PLAY_PAUSE) {
        m_play = Play::Paused;
    } else if (MovesPlayback(id)) {
        m_play = Play::Running;
    } else if (id == Msg::PLAY_STEP_DATA && m_play == Play::Paused) {
        Trace("Send...PLAY_STEP_DATA... paused, dropped\n");
        return false;
    }
    return true;
}

void CSendGate::PlaybackStarted() {
    // A late acknowledgement after BYE48 must not reopen play commands.
    if (!m_byeSent) {
        m_play = Play::Running;
    }
}

void CSendGate::Reset() {
    m_play = Play::Off;
    m_byeSent = false;
}
