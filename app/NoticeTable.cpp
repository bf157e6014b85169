/*
 * Maps a notice's category and code to what the message box shows (lines, buttons, the action on
 * OK, and flags for what to clear afterwards), and renders each line as text. LookUp clears its
 * output and switches on the category. It then checks the code against the category's single
 * notice with Is, or looks it up in a per-category table with TextOf. An unlisted pair returns
 * false with empty content. Lines and Simple fill the content from resource ids, sizes and folders
 * come from the caller's context, and RenderLine later formats each line through the caller's text
 * loader.
 */
#include "app/NoticeTable.h"

#include "protocol/ReasonCodes.h"
#include "res/TextIds.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// The text a notice shows for its reason.
struct NoticeText {
    // The category and code packed by MakeNotice, so one comparison matches both.
    LPARAM notice;
    // A resource text id; the tables never hold 0, which TextOf keeps to mean "not listed".
    UINT text;
};

// Replaces any earlier lines with one Text line per id, in order; lines holds three entries, and
// every call passes one to three ids.
void Lines(NoticeContent& out, std::initializer_list<UINT> ids) {
    out.lineCount = 0;
    for (UINT id : ids) {
        NoticeLine& line = out.lines[out.lineCount++];
        line.kind = NoticeLine::Text;
        line.textId = id;
    }
}

// The text of a notice in a table of them (0 = not listed).
UINT TextOf(std::span<const NoticeText> table, WORD category, WORD code) {
    // The whole notice is compared, so a code the table does not list gives 0 even when its
    // category is right.
    const LPARAM notice = MakeNotice(NoticeCategory(category), code);
    const auto row =
        std::find_if(table.begin(), table.end(), [notice](const NoticeText& r) { return r.notice == notice; });
    // Linear search; the first matching row wins.
    return row != table.end() ? row->text : 0;
}

// An id of 0 (from TextOf on an unlisted notice) returns false and leaves out with no lines, so
// the caller's return value reports nothing to show.
bool Simple(NoticeContent& out, UINT id, int buttons = kNoticeButtonsOk) {
    if (id == 0) {
        return false;
    }
    Lines(out, {id});
    out.buttons = buttons;
    return true;
}

constexpr NoticeText kConnectFailed[] = {
    {kNoticeConnectTimedOut, IDS_CONNECTION_TIMED_OUT},
    {kNoticeConnectRefused, IDS_CONNECTION_FAILED},
};

// The second line of "Connection closed." when the recorder ended the connection.
constexpr NoticeText kRecorderClosed[] = {
    {kNoticeByeUnknown, IDS_REASON_UNKNOWN},
    {kNoticeByeClosedByRecorder, IDS_REASON_CLOSED_BY_THE_RECORDER},
    {kNoticeByeSetupChanged, IDS_REASON_THE_SETUP_WAS_CHANGED},
    {kNoticeByeFirmwareUpdate, IDS_REASON_FIRMWARE_UPDATE_RUNNING},
    {kNoticeByeShutDown, IDS_REASON_THE_RECORDER_SHUT_DOWN},
    {kNoticeByeAnotherUser, IDS_REASON_ANOTHER_USER_LOGGED_IN},
    {kNoticeByeTooManyConnections, IDS_REASON_TOO_MANY_CONNECTIONS},
    {kNoticeByeNoAnswer, IDS_REASON_NO_ANSWER_IN_TIME},
};

constexpr NoticeText kLiveRefused[] = {
    {kNoticeLiveRefused, IDS_REQUEST_REFUSED},
    {kNoticeLiveNotAllowedNow, IDS_REFUSED_NOT_ALLOWED_NOW},
    {kNoticeLivePlaybackRunning, IDS_REFUSED_PLAYBACK_IS_RUNNING},
};

// Refused for lack of space has lines of its own.
constexpr NoticeText kRefused[] = {
    {kNoticeRefused, IDS_REQUEST_REFUSED},
    {kNoticeRefusedWrongRequest, IDS_REFUSED_WRONG_REQUEST},
    {kNoticeRefusedNotAllowedNow, IDS_REFUSED_NOT_ALLOWED_NOW},
    {kNoticeRefusedBusy, IDS_REFUSED_THE_RECORDER_IS_BUSY},
    {kNoticeRefusedInUse, IDS_REFUSED_FUNCTION_IN_USE},
    {kNoticeRefusedDiskError, IDS_REFUSED_RECORDER_DISK_ERROR},
    {kNoticeRefusedSetupChanging, IDS_REFUSED_SETUP_IS_BEING_CHANGED},
};

// The second line of "The recorder did not answer.".
constexpr NoticeText kNoAnswer[] = {
    {kNoticeNoAnswer, IDS_PLEASE_TRY_AGAIN},
    {kNoticeNoAnswerSetupNotSaved, IDS_THE_SETUP_MAY_NOT_BE_SAVED},
    {kNoticeNoAnswerBackupStopped, IDS_THE_BACKUP_WAS_STOPPED},
};

// The second line of "The recorder refused the setup".
constexpr NoticeText kSetupRefused[] = {
    {kNoticeSetupRefused, IDS_REASON_UNKNOWN},
    {kNoticeSetupRefusedInvalid, IDS_REASON_INVALID_SETUP_DATA},
    {kNoticeSetupRefusedBusy, IDS_REASON_THE_RECORDER_IS_BUSY},
    {kNoticeSetupRefusedChanging, IDS_REFUSED_SETUP_IS_BEING_CHANGED},
};

// The second line of "Firmware upgrade failed".
constexpr NoticeText kFirmwareFailed[] = {
    {kNoticeFirmwareFailed, IDS_REASON_UNKNOWN},
    {kNoticeFirmwareTransferFailed, IDS_REASON_TRANSFER_FAILED},
    {kNoticeFirmwareWrongImage, IDS_REASON_WRONG_FIRMWARE_IMAGE},
    {kNoticeFirmwareCheckFailed, IDS_REASON_IMAGE_CHECK_FAILED},
    {kNoticeFirmwareWriteFailed, IDS_REASON_IMAGE_WRITE_FAILED},
    {kNoticeFirmwareStorageError, IDS_REASON_RECORDER_STORAGE_ERROR},
};

constexpr NoticeText kTalkRefused[] = {
    {kNoticeTalkInUse, IDS_TALK_IS_IN_USE_BY_ANOTHER},
    {kNoticeTalkUnavailable, IDS_TALK_IS_NOT_AVAILABLE},
};

constexpr NoticeText kBackupSet[] = {
    {kNoticeBackupSavedNothing, IDS_THE_BACKUP_SAVED_NOTHING},
    {kNoticeSetEndsEarly, IDS_THIS_BACKUP_ENDS_EARLY_HERE},
};

// The first line; the folder follows.
constexpr NoticeText kLocalWrite[] = {
    {kNoticeWriteNoSpace, IDS_NOT_ENOUGH_SPACE_ON_THIS_COMPUTER},
    {kNoticeWriteFailed, IDS_CANNOT_WRITE_TO},
};

// True only for the one exact (category, code) pair; used by categories that list a single notice.
bool Is(WORD category, WORD code, LPARAM notice) {
    return MakeNotice(NoticeCategory(category), code) == notice;
}

} // namespace

bool CNoticeTable::LookUp(WORD category, WORD code, const NoticeContext& context, NoticeContent& out) {
    // Resets every field, so lines, buttons, action and flags from an earlier call on the same
    // object never carry over, and a false return leaves empty content.
    out = NoticeContent{};
    switch (NoticeCategory(category)) {
    case NoticeCategory::SocketUnavailable:
        // The && stops at Is: a wrong code returns false before Simple touches out.
        return Is(category, code, kNoticeSocketFailed) && Simple(out, IDS_NETWORK_SOCKET_UNAVAILABLE);
    case NoticeCategory::ConnectFailed:
        return Simple(out, TextOf(kConnectFailed, category, code));
    case NoticeCategory::ConnectionClosed:
        return Is(category, code, kNoticeConnectionClosed) && Simple(out, IDS_CONNECTION_CLOSED);
    case NoticeCategory::RecorderClosed: {
        const UINT reason = TextOf(kRecorderClosed, category, code);
        // An unlisted reason shows nothing rather than a lone first line.
        if (reason == 0) {
            return false;
        }
        Lines(out, {IDS_CONNECTION_CLOSED, reason});
        return true;
    }
    case NoticeCategory::NothingFound:
        if (!Is(category, code, kNoticeNothingFound)) {
            return false;
        }
        // With a search to return to, OK reopens it and Cancel drops it, so both buttons are
        // offered.
        if (context.searchToReturn) {
            Lines(out, {IDS_NO_DATA_FOUND, IDS_TRY_AGAIN});
            out.buttons = kNoticeButtonsBoth;
            out.action = NoticeAction::ReopenRemoteSearch;
            return true;
        }
        return Simple(out, IDS_NO_DATA_FOUND);
    case NoticeCategory::LiveRefused:
        return Simple(out, TextOf(kLiveRefused, category, code));
    case NoticeCategory::Refused:
        // The lack-of-space refusal is checked before the kRefused table, which does not list it.
        if (Is(category, code, kNoticeRefusedNoSpace)) {
            Lines(out, {IDS_NOT_ENOUGH_SPACE_ON_THE_RECORDER});
            // The size lines appear only when both sizes are positive; otherwise the notice is the
            // single line. For size1 = 3072 and size2 = 1500, RenderLine shows 3 and 1 GByte,
            // because it divides by 1024 as integers.
            if (context.size1 > 0 && context.size2 > 0) {
                out.lines[1] = {NoticeLine::SizeGByte, IDS_NEEDED, context.size1, {}};
                out.lines[2] = {NoticeLine::SizeGByte, IDS_FREE, context.size2, {}};
                out.lineCount = 3;
                // Set only when the sizes were shown, so the caller clears them just once they
                // have been used.
                out.clearsSizes = true;
            }
            return true;
        }
        return Simple(out, TextOf(kRefused, category, code));
    case NoticeCategory::SetupRefused: {
        const UINT reason = TextOf(kSetupRefused, category, code);
        if (reason == 0) {
            return false;
        }
        Lines(out, {IDS_THE_RECORDER_REFUSED_THE_SETUP, reason, IDS_TRY_AGAIN});
        out.buttons = kNoticeButtonsBoth;
        out.action = NoticeAction::ResendSetup;
        return true;
    }
    case NoticeCategory::FirmwareResult: {
        // The restart question is the only FirmwareResult notice outside kFirmwareFailed; it is
        // tested first.
        if (Is(category, code, kNoticeFirmwareAskRestart)) {
            Lines(out, {IDS_FIRMWARE_UPGRADE_FINISHED, IDS_RESTART_THE_RECORDER_NOW});
            out.buttons = kNoticeButtonsBoth;
            out.action = NoticeAction::RebootRecorder;
            return true;
        }
        const UINT reason = TextOf(kFirmwareFailed, category, code);
        if (reason == 0) {
            return false;
        }
        Lines(out, {IDS_FIRMWARE_UPGRADE_FAILED, reason});
        return true;
    }
    case NoticeCategory::SetupDamaged:
        return Is(category, code, kNoticeSetupDamaged) && Simple(out, IDS_SETUP_DATA_CHECK_FAILED);
    case NoticeCategory::SetupSaved:
        return Is(category, code, kNoticeSetupSaved) && Simple(out, IDS_SETUP_SAVED);
    case NoticeCategory::FirmwareFolder:
        if (Is(category, code, kNoticeFirmwareFound)) {
            // The id is a nonzero constant, so Simple cannot fail here and its result can be
            // ignored.
            Simple(out, IDS_NEW_FIRMWARE_FOUND_UPGRADE_NOW, kNoticeButtonsBoth);
            out.action = NoticeAction::RunFirmwareUpgrade;
            return true;
        }
        // No image found offers Cancel alone.
        return Is(category, code, kNoticeNoFirmwareFound) &&
               Simple(out, IDS_NO_FIRMWARE_IMAGE_FOUND, kNoticeButtonsCancel);
    case NoticeCategory::TalkRefused:
        return Simple(out, TextOf(kTalkRefused, category, code));
    case NoticeCategory::BackupSpace:
        if (!Is(category, code, kNoticeNoSpaceForBackup)) {
            return false;
        }
        Lines(out, {IDS_NOT_ENOUGH_SPACE_FOR_THE_BACKUP});
        // Both backup sizes positive gives two decimal GByte lines; for needed 1536, RenderLine
        // shows "   1.5" GByte (%6.1f pads to width 6).
        if (context.backupNeeded > 0 && context.backupFree > 0) {
            out.lines[1] = {NoticeLine::SizeGByteDec, IDS_NEEDED, DWORD(context.backupNeeded), {}};
            out.lines[2] = {NoticeLine::SizeGByteDec, IDS_FREE, DWORD(context.backupFree), {}};
            out.lineCount = 3;
            out.clearsBackupSizes = true;
        } else if (context.connected) {
            // The margin may be negative; it is stored as a DWORD and RenderLine reads it back
            // through LONG, so -250 shows as "-250 MByte".
            out.lines[1] = {NoticeLine::MByte, 0, DWORD(context.backupMargin), {}};
            out.lineCount = 2;
        }
        return true;
    case NoticeCategory::Initialize:
        if (!Is(category, code, kNoticeInitialize)) {
            return false;
        }
        Lines(out, {IDS_INITIALIZE, IDS_RESET_EVERY_SETTING_TO_DEFAULT});
        out.buttons = kNoticeButtonsBoth;
        out.action = NoticeAction::InitRecorderSetup;
        return true;
    case NoticeCategory::NotAllowed:
        return Is(category, code, kNoticeNotAllowed) &&
               Simple(out, IDS_NO_PERMISSION_FOR_THIS_FUNCTION, kNoticeButtonsCancel);
    case NoticeCategory::InitializeSetup:
        if (!Is(category, code, kNoticeInitializeSetup)) {
            return false;
        }
        Lines(out, {IDS_INITIALIZE_THE_RECORDER_SETUP, IDS_EVERY_SETTING_RETURNS_TO, IDS_ITS_FACTORY_VALUE});
        out.buttons = kNoticeButtonsBoth;
        out.action = NoticeAction::InitRecorderSetup;
        // Unlike Initialize, which shares the same action, this notice leaves the main window
        // enabled afterwards.
        out.keepsMainEnabled = true;
        return true;
    case NoticeCategory::LocalWrite:
        // The first line comes from the table; an unlisted code stops here before the folder line
        // is added.
        if (!Simple(out, TextOf(kLocalWrite, category, code))) {
            return false;
        }
        // The folder is shown verbatim on the second line, even when it is empty.
        out.lines[1] = {NoticeLine::Literal, 0, 0, context.folder};
        out.lineCount = 2;
        return true;
    case NoticeCategory::LoginRefused:
        if (!Is(category, code, kNoticeLoginRefused)) {
            return false;
        }
        Lines(out, {IDS_THE_RECORDER_REFUSED_THE_LOGIN, IDS_CHECK_THE_USER_ID_AND_PASSWORD});
        return true;
    case NoticeCategory::BackupSet:
        return Simple(out, TextOf(kBackupSet, category, code));
    case NoticeCategory::NoAnswer: {
        const UINT second = TextOf(kNoAnswer, category, code);
        if (second == 0) {
            return false;
        }
        Lines(out, {IDS_THE_RECORDER_DID_NOT_ANSWER, second});
        return true;
    }
    }
    // A category value outside the listed cases shows nothing.
    return false;
}

CString CNoticeTable::RenderLine(const NoticeLine& line, const std::function<CString(UINT)>& loadText) {
    CString text;
    switch (line.kind) {
    case NoticeLine::Text:
        text = loadText(line.textId);
        break;
    case NoticeLine::SizeGByte:
        // Integer division by 1024 rounds megabytes down to whole gigabytes: 2047 gives 1.
        text.Format("%s : %d GByte", loadText(line.textId).GetString(), int(line.value / 1024));
        break;
    case NoticeLine::SizeGByteDec:
        text.Format("%s : %6.1f GByte", loadText(line.textId).GetString(), double(line.value) / 1024.0);
        break;
    case NoticeLine::MByte:
        // The cast through LONG restores the sign of a negative value stored in the DWORD.
        text.Format("%d MByte", int(LONG(line.value)));
        break;
    case NoticeLine::Literal:
        // Literal lines never use the loader.
        text = line.text;
        break;
    }
    return text;
}
