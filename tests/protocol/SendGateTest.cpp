// The gate every message of the client passes: what it lets go after a pause, a stop and BYE48.
#include "protocol/SendGate.h"
#include "protocol/MessageIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a conversation: a message the client sends and whether it may go, or (id 0) the
// recorder acknowledging a playback.
struct Step {
    // The message the client tries to send, or kStarted for the recorder's acknowledgement of a
    // playback.
    WORD id;
    // The result Admit is expected to give; it is unused for kStarted steps.
    bool goes;
};

// No message id is sent as 0 in these cases, so 0 can mark a PlaybackStarted call.
constexpr WORD kStarted = 0;

} // namespace

TEST(SendGate, LetsThroughWhatThePlayConversationAllows) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The cases show that play commands, including a pause, wait for the acknowledgement; that a
    // pause blocks credit until a play or step command; that a stop blocks the playback's commands
    // until the next start; and that after BYE48 nothing goes out at all, not even after a later
    // start.
    const Case cases[] = {
        {"no play command before the recorder acknowledges a playback",
         {{Msg::PLAY_STEP_DATA, false},
          {Msg::PLAY_ON_REQ, true},
          {Msg::PLAY_PAUSE, false},
          {kStarted, true},
          {Msg::PLAY_STEP_DATA, true}}},
        {"credit waits for a play command after a pause",
         {{kStarted, true},
          {Msg::PLAY_PAUSE, true},
          {Msg::PLAY_STEP_DATA, false},
          {Msg::PLAY_PAUSE, true},
          {Msg::PLAY_FORWARD, true},
          {Msg::PLAY_STEP_DATA, true}}},
        {"a step moves playback on",
         {{kStarted, true},
          {Msg::PLAY_PAUSE, true},
          {Msg::PLAY_NEXT_STEP, true},
          {Msg::PLAY_CH_CHANGE, true},
          {Msg::PLAY_STEP_DATA, true},
          {Msg::PLAY_PAUSE, true},
          {Msg::PLAY_PREV_STEP, true},
          {Msg::PLAY_STEP_DATA, true},
          {Msg::PLAY_PAUSE, true},
          {Msg::PLAY_BACKWARD, true},
          {Msg::PLAY_STEP_DATA, true}}},
        {"nothing of the playback after its stop, until the next one starts",
         {{kStarted, true},
          {Msg::RPLAY_STOP, true},
          {Msg::PLAY_STEP_DATA, false},
          {Msg::PLAY_CH_CHANGE, false},
          {Msg::PLAY_NEXT_STEP, false},
          {Msg::LIVE_REQ, true},
          {Msg::PLAY_ON_REQ, true},
          {kStarted, true},
          {Msg::PLAY_STEP_DATA, true}}},
        {"nothing at all after BYE48",
         {{kStarted, true},
          {Msg::BYE48, true},
          {Msg::LIVE_REQ, false},
          {Msg::PLAY_STEP_DATA, false},
          {Msg::BYE48, false},
          {kStarted, true},
          {Msg::PLAY_STEP_DATA, false},
          {Msg::TALK_DATA, false}}},
    };
    for (const Case& c : cases) {
        // A fresh gate for each case, so no case sees another case's playback or BYE48.
        CSendGate gate;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // A kStarted step calls PlaybackStarted instead of Admit, so its `goes` is never
            // checked.
            if (step.id == kStarted) {
                gate.PlaybackStarted();
                continue;
            }
            EXPECT_EQ(gate.Admit(step.id), step.goes) << c.name << ", step " << i << " (id " << step.id << ")";
        }
    }
}

// Reset clears both the BYE48 mark and the playback state, so HELLO goes out but play commands
// wait again.
TEST(SendGate, ANewConnectionStartsAfresh) {
    CSendGate gate;
    gate.PlaybackStarted();
    EXPECT_TRUE(gate.Admit(Msg::BYE48));
    EXPECT_TRUE(gate.IsByeSent());
    gate.Reset();
    EXPECT_FALSE(gate.IsByeSent());
    EXPECT_TRUE(gate.Admit(Msg::HELLO));
    EXPECT_FALSE(gate.Admit(Msg::PLAY_STEP_DATA)) << "no playback runs on the new connection";
}
