// The recorder's view of the order of a client's requests: what a stricter recorder would act on
// wrongly. Flow credit after PLAY_PAUSE (before a play command moves playback again) would move the
// paused picture on; a play command after RPLAY_STOP (before a new PLAY_ON_REQ) acts on a playback
// the client ended; anything after BYE48 reaches a recorder that is closing the connection.
#pragma once

#include "sim/SimWire.h"

#include <string>

namespace ksim {

class CRequestOrder {
public:
    // An empty text when the request may come now; else what is wrong with its place, in a few
    // words. The request is taken into account either way.
    std::string Take(uint16_t id);

private:
    bool m_bye = false;
    bool m_playStopped = false;
    bool m_paused = false;
};

} // namespace ksim
