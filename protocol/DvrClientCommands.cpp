// The recorder commands: audio on/off, recording, PTZ, two-way listening, reboot and power-off, and
// the answers to them and to the firmware upgrade.
#include "protocol/DvrClientCommands.h"

#include "protocol/DvrClient.h"

#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

namespace {

// PTZ commands of the four pad directions, in pan/tilt mode and in zoom/focus mode.
constexpr BYTE kPanCommands[4] = {2, 3, 1, 0};
// Indexed by pad direction like kPanCommands; SendPtzMove uses this table only while m_ptzMode is
// 1, so direction 2 sends 7 in zoom mode but 1 in pan mode.
constexpr BYTE kZoomCommands[4] = {4, 5, 7, 6};
// SendPtzPreset adds the preset kind to this base to form the command byte, so kind 1 goes out as
// 9.
constexpr BYTE kPresetCommandBase = 8;

} // namespace

// Sends nothing while the listen switch is off. ON and OFF use the same AUDIO_ONOFF_REQ id with no
// body; only kAudioOnBit in the header's w0 tells them apart.
void CDvrClientCommands::SendAudioOn() {
    if (!m_listenSwitch.load()) {
        return;
    }
    PacketHeader header = PacketHeader::Request(Msg::AUDIO_ONOFF_REQ, 0);
    header.w0 |= kAudioOnBit;
    m_client.SendPacket(header, nullptr, 0);
    Trace("Send... AUDIO_ONOFF_REQ...ON\n");
}

void CDvrClientCommands::SendAudioOff() {
    if (!m_listenSwitch.load()) {
        return;
    }
    m_client.SendPacket(PacketHeader::Request(Msg::AUDIO_ONOFF_REQ, 0), nullptr, 0);
    Trace("Send... AUDIO_ONOFF_REQ...OFF\n");
}

void CDvrClientCommands::SendRecOn() {
    m_client.SendPacket(PacketHeader::Request(Msg::REC_ON_REQ, 0), nullptr, 0);
    Trace("Send...REC_ON_REQ\n");
}

void CDvrClientCommands::SendRecOff() {
    m_client.SendPacket(PacketHeader::Request(Msg::REC_OFF_REQ, 0), nullptr, 0);
    Trace("Send...REC_OFF_REQ\n");
}

// The channel and mode are cut to one byte each. The channel is stored before the send, so
// GetPtzChannel already shows it when RecvFn_PtzChannelAck runs on the socket thread.
void CDvrClientCommands::SendPtzChannelReq(int channel, int mode) {
    const BYTE body[4] = {BYTE(channel), BYTE(mode), 0, 0};
    m_ptzChannel.store(channel);
    m_client.SendPacket(PacketHeader::Request(Msg::PTZ_CHANNEL_REQ, sizeof(body)), body, sizeof(body));
    Trace("Send...PTZ_CHANNEL_REQ...%d\n", channel);
}

// A stop clears m_ptzMoving and ignores direction. A move looks up its command by the current PTZ
// mode; a direction outside 0..3 sends command byte 0.
void CDvrClientCommands::SendPtzMove(bool stop, int direction) {
    if (stop) {
        m_ptzMoving.store(false);
        m_client.SendPacket(PacketHeader::Request(Msg::PTZ_MOVE_STOP, 0), nullptr, 0);
        Trace("Send...PTZ_MOVE_STOP\n");
        return;
    }
    const BYTE* commands = m_ptzMode.load() == 1 ? kZoomCommands : kPanCommands;
    const BYTE body[4] = {direction >= 0 && direction < 4 ? commands[direction] : BYTE(0), 0, 0, 0};
    // Set before the send, so StopHeldPtzMove at the connection's end sees a move that is already
    // on its way.
    m_ptzMoving.store(true);
    m_client.SendPacket(PacketHeader::Request(Msg::PTZ_MOVE_REQ, sizeof(body)), body, sizeof(body));
    Trace("Send...PTZ_MOVE_REQ...%d\n", int(body[0]));
}

void CDvrClientCommands::StopHeldPtzMove() {
    if (m_ptzMoving.load()) {
        SendPtzMove(true, 0);
    }
}

// The preset number is split into bytes: the low byte goes to body[1] and the high byte to
// body[3]; bits above 16 are dropped. For example, kind 2 and number 300 (0x012C) give {10, 44, 0,
// 1}.
void CDvrClientCommands::SendPtzPreset(int kind, int number) {
    const BYTE body[4] = {BYTE(kPresetCommandBase + kind), BYTE(number & 0xFF), 0, BYTE((number >> 8) & 0xFF)};
    m_client.SendPacket(PacketHeader::Request(Msg::PTZ_MOVE_REQ, sizeof(body)), body, sizeof(body));
    Trace("Send...PTZ_MOVE_REQ(Preset)...%d %d\n", kind, number);
}

// With the switch off it returns false, reports no TalkState and sends nothing.
bool CDvrClientCommands::SendAListenReq() {
    if (!m_listenSwitch.load()) {
        return false;
    }
    // Reported before the request leaves: the acceptance's own report, however quick, comes after.
    m_client.Host().ReportEvent(ClientEvent::TalkState, kTalkAsked);
    m_client.SendPacket(PacketHeader::Request(Msg::A_LISTEN_REQ, 0), nullptr, 0);
    Trace("Send...A_LISTEN_REQ\n");
    return true;
}

// Asks the client's request ledger whether an A_LISTEN_REQ is still open.
bool CDvrClientCommands::IsListenAsked() const {
    return m_client.Requests().IsOpen(Msg::A_LISTEN_REQ);
}

// TalkState ended is reported only when the ledger really held a pending request to take back.
bool CDvrClientCommands::WithdrawAListenReq() {
    if (!m_client.WithdrawRequest(Msg::A_LISTEN_REQ)) {
        return false;
    }
    Trace("A_LISTEN_REQ withdrawn\n");
    m_client.Host().ReportEvent(ClientEvent::TalkState, kTalkEnded);
    return true;
}

void CDvrClientCommands::EndWithdrawnListen() {
    if (IsListenAsked()) {
        Trace("A_LISTEN_ACK of a withdrawn request: a newer request awaits, the recorder goes on listening\n");
        return;
    }
    m_client.SendPacket(PacketHeader::Request(Msg::A_LISTEN_STOP_REQ, 0), nullptr, 0);
    Trace("Send...A_LISTEN_STOP_REQ (a withdrawn request was accepted)\n");
}

// The withdrawal and the clearing of m_bListen happen even with the switch off. exchange reads
// whether talk was accepted and clears it in one step.
void CDvrClientCommands::SendAListenStop() {
    // A request still unanswered is no longer the operator's: its acceptance must start nothing.
    m_client.WithdrawRequest(Msg::A_LISTEN_REQ);
    const bool accepted = m_bListen.exchange(0) != 0;
    if (!m_listenSwitch.load()) {
        return;
    }
    if (!m_pMikeSender) {
        // Accepted, but talk has not started yet: the start waiting for the window finds it ended, and
        // the recorder, which listens already, is told to stop.
        if (accepted) {
            m_client.SendPacket(PacketHeader::Request(Msg::A_LISTEN_STOP_REQ, 0), nullptr, 0);
            Trace("Send...A_LISTEN_STOP_REQ (talk ended before it started)\n");
            m_client.Host().ReportEvent(ClientEvent::TalkState, kTalkEnded);
        }
        return;
    }
    // The sender ends first: a talk buffer behind the stop request would reach a recorder that
    // no longer listens.
    m_pMikeSender->Stop();
    m_pMikeSender.reset();
    m_client.SendPacket(PacketHeader::Request(Msg::A_LISTEN_STOP_REQ, 0), nullptr, 0);
    Trace("Send...A_LISTEN_STOP_REQ\n");
    m_client.Host().ReportEvent(ClientEvent::TalkState, kTalkEnded);
}

void CDvrClientCommands::SendRebootReq() {
    m_client.SendPacket(PacketHeader::Request(Msg::REBOOT_REQ, 0), nullptr, 0);
    Trace("Send...REBOOT_REQ\n");
}

void CDvrClientCommands::SendPowerOffReq() {
    m_client.SendPacket(PacketHeader::Request(Msg::POWEROFF_REQ, 0), nullptr, 0);
    Trace("Send...POWEROFF_REQ\n");
}

// A channel qualifies when it is both visible and available. Without a video view nothing is
// visible, so the result is -1. For example, selected 5 with only bit 3 qualifying skips 5 and
// returns 3. Only channels 0..15 are checked.
int CDvrClientCommands::ChoosePtzChannel(int selectedChannel) const {
    const DWORD visible = m_client.Video() != nullptr ? m_client.Video()->GetVisibleChannelMask() : 0;
    const DWORD qualifying = visible & m_client.Live().GetAvailableMask();
    if (selectedChannel >= 0 && selectedChannel < 16 && (qualifying & (DWORD(1) << selectedChannel)) != 0) {
        return selectedChannel;
    }
    for (int ch = 0; ch < 16; ++ch) {
        if ((qualifying & (DWORD(1) << ch)) != 0) {
            return ch;
        }
    }
    return -1;
}

// Any nonzero mode counts as 1. The mode event and the stored mode are updated on every call, but
// exchange lets only the call that opens the dialog send PTZ_CHANNEL_REQ, and only when some
// channel qualifies.
void CDvrClientCommands::ShowPtzDlg(int mode, int selectedChannel) {
    m_client.Host().ReportEvent(ClientEvent::PtzMode, mode == 0 ? 0 : 1);
    m_ptzMode.store(mode == 0 ? 0 : 1);
    if (m_ptzOpen.exchange(true)) {
        return; // the open dialog only changes its mode
    }
    const int channel = ChoosePtzChannel(selectedChannel);
    if (channel >= 0) {
        SendPtzChannelReq(channel, m_ptzMode.load());
    }
}

// Channel and availability go back to 0, the value they hold before any PTZ_CHANNEL_ACK. The
// closing report carries 1 in keypad mode and 0 otherwise.
void CDvrClientCommands::ClosePtz() {
    IClientHost& host = m_client.Host();
    host.ReportEvent(ClientEvent::PtzMode, -1);
    m_ptzChannel.store(0);
    m_ptzAvailability.store(0);
    const bool keypadMode = m_ptzKeypadMode.load();
    m_ptzOpen.store(false);
    host.Report(ClientReport::PtzClosed, keypadMode ? 1 : 0, 0);
}

namespace {

// Reads the u32 status of a 4-byte answer; false (traced) for a shorter payload.
bool ReadStatus(const RecvMessage& m, DWORD& status) {
    // Only the first four bytes are read, as a big-endian value; any bytes after them are ignored.
    if (m.length < 4) {
        Trace("RecvFn_%s... size %u\n", MessageName(m.header.Id(), MsgDir::In), unsigned(m.length));
        return false;
    }
    status = ReadBE32(m.data);
    return true;
}

} // namespace

// Status 49 or 51 means recording and any other status means not recording. A short payload leaves
// the state as it was. The handler returns true either way.
bool CDvrClientCommands::RecvFn_RecOnAck(const RecvMessage& m) {
    DWORD status = 0;
    if (ReadStatus(m, status)) {
        const bool on = status == 49 || status == 51;
        SetRecording(on);
    }
    return true;
}

// Shares the parse with RecOnAck, so the state comes from the status value and not from which
// request was answered.
bool CDvrClientCommands::RecvFn_RecOffAck(const RecvMessage& m) {
    return RecvFn_RecOnAck(m);
}

// Refusals of recording, reboot, power-off and the test mail are all passed to the client's
// PostRefusal unchanged.
bool CDvrClientCommands::RecvFn_RecOnNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientCommands::RecvFn_RecOffNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientCommands::RecvFn_PtzChannelAck(const RecvMessage& m) {
    if (m.length < 1) {
        Trace("RecvFn_PtzChannelAck... empty\n");
        return true;
    }
    // A first byte of 1 gives availability 2, and any other value gives 1. The report's lParam is
    // 0 in keypad mode and 1 otherwise.
    const int availability = m.data[0] == 1 ? 2 : 1;
    m_ptzAvailability.store(availability);
    m_client.Host().Report(ClientReport::PtzAvailability, WPARAM(availability), m_ptzKeypadMode.load() ? 0 : 1);
    return true;
}

bool CDvrClientCommands::RecvFn_AListenAck(const RecvMessage&) {
    // The acceptance opens the control room's microphone: the ledger lets through only the answer
    // to the operator's own request still awaited, and it counts only for an account that may talk.
    if (m_client.Login().GetHello().account != 0) {
        Trace("RecvFn_AListenAck... the account may not talk, ignored\n");
        return true;
    }
    m_bListen.store(1);
    m_client.Host().Report(ClientReport::TalkAccepted, 0, 0);
    return true;
}

bool CDvrClientCommands::RecvFn_AListenNack(const RecvMessage& m) {
    // Only the reasons 2, 53, 55 and 98 clear the listening flag and report TalkRefused. Every
    // refusal, those four included, still goes on to PostRefusal.
    const LONG reason = ParseReply(m.data, m.length, nullptr);
    if (reason == 2 || reason == 53 || reason == 55 || reason == 98) {
        m_bListen.store(0);
        m_client.Host().Report(ClientReport::TalkRefused, 0, 0);
        std::this_thread::yield();
    }
    m_client.PostRefusal(m);
    return true;
}

// The stop, reboot and power-off acceptances change no state here; they are only consumed.
bool CDvrClientCommands::RecvFn_AListenStopAck(const RecvMessage&) {
    return true;
}

bool CDvrClientCommands::RecvFn_RebootAck(const RecvMessage&) {
    return true;
}

bool CDvrClientCommands::RecvFn_RebootNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientCommands::RecvFn_PowerOffAck(const RecvMessage&) {
    return true;
}

bool CDvrClientCommands::RecvFn_PowerOffNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientCommands::RecvFn_SendTestMailAck(const RecvMessage&) {
    return true;
}

bool CDvrClientCommands::RecvFn_SendTestMailNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

// Firmware answers only report to the host. The refusals and failures pass the parsed reason in
// wParam, converted to DWORD.
bool CDvrClientCommands::RecvFn_FwUpdateAck(const RecvMessage&) {
    m_client.Host().Report(ClientReport::FirmwareAccepted, 0, 0);
    return true;
}

bool CDvrClientCommands::RecvFn_FwUpdateNack(const RecvMessage& m) {
    m_client.Host().Report(ClientReport::FirmwareRefused, WPARAM(DWORD(ParseReply(m.data, m.length, nullptr))), 0);
    return true;
}

bool CDvrClientCommands::RecvFn_FwDataRxDone(const RecvMessage&) {
    m_client.Host().Report(ClientReport::FirmwareReceived, 0, 0);
    return true;
}

bool CDvrClientCommands::RecvFn_FwDataRxFail(const RecvMessage& m) {
    m_client.Host().Report(ClientReport::FirmwareReceiveFailed, WPARAM(DWORD(ParseReply(m.data, m.length, nullptr))),
                           0);
    return true;
}

bool CDvrClientCommands::RecvFn_FwUpdateDone(const RecvMessage&) {
    m_client.Host().Report(ClientReport::FirmwareDone, 0, 0);
    return true;
}

bool CDvrClientCommands::RecvFn_FwUpdateFail(const RecvMessage& m) {
    m_client.Host().Report(ClientReport::FirmwareFailed, WPARAM(DWORD(ParseReply(m.data, m.length, nullptr))), 0);
    return true;
}

// The flag is stored before the event, so a host that reads IsRecording while handling the event
// sees the new value.
void CDvrClientCommands::SetRecording(bool on) {
    m_bRecording.store(on ? 1 : 0);
    m_client.Host().ReportEvent(ClientEvent::RecordingState, on ? 1 : 0);
}

// Any running sender is stopped and released before the new one is stored, so at most one runs at
// a time. Passing null just leaves none.
void CDvrClientCommands::SetMikeSender(std::unique_ptr<IWorker> sender) {
    StopMikeSender();
    m_pMikeSender = std::move(sender);
}

// Stop runs before the reset, so the sender has ended by the time its owner lets it go.
bool CDvrClientCommands::StopMikeSender() {
    if (!m_pMikeSender) {
        return false;
    }
    m_pMikeSender->Stop();
    m_pMikeSender.reset();
    return true;
}
