/*
 * Checks each request id against the order seen so far, using three flags: BYE48 marks everything
 * after it, PLAY_ON_REQ clears the stop and the pause, RPLAY_STOP marks every later play command,
 * and PLAY_PAUSE marks flow credit until a command that moves playback.
 */
#include "sim/RequestOrder.h"

namespace ksim {

namespace {

bool IsPlayCommand(uint16_t id) {
    switch (id) {
    case msg::PLAY_PREV_STEP:
    case msg::PLAY_BACKWARD:
    case msg::PLAY_FORWARD:
    case msg::PLAY_PAUSE:
    case msg::PLAY_NEXT_STEP:
    case msg::PLAY_STEP_DATA:
    case msg::PLAY_CH_CHANGE:
        return true;
    default:
        return false;
    }
}

bool MovesPlayback(uint16_t id) {
    return id == msg::PLAY_PREV_STEP || id == msg::PLAY_BACKWARD || id == msg::PLAY_FORWARD ||
           id == msg::PLAY_NEXT_STEP;
}

} // namespace

std::string CRequestOrder::Take(uint16_t id) {
    if (m_bye) {
        return "after BYE48";
    }
    if (id == msg::BYE48) {
        m_bye = true;
        return {};
    }
    if (id == msg::PLAY_ON_REQ) {
        m_playStopped = false;
        m_paused = false;
        return {};
    }
    if (id == msg::RPLAY_STOP) {
        m_playStopped = true;
        return {};
    }
    if (!IsPlayCommand(id)) {
        return {};
    }
    if (m_playStopped) {
        return "after RPLAY_STOP";
    }
    // PLAY_CH_CHANGE neither pauses nor resumes, and a marked PLAY_STEP_DATA leaves the pause in
    // place.
    if (id == msg::PLAY_PAUSE) {
        m_paused = true;
    } else if (MovesPlayback(id)) {
        m_paused = false;
    } else if (id == msg::PLAY_STEP_DATA && m_paused) {
        return "credit after PLAY_PAUSE";
    }
    return {};
}

} // namespace ksim
