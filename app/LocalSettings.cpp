/*
 * Moves the client's own settings between the members, the settings store and the fixed edit
 * blocks the local setup pages work on. Each value has its own key, built by ValueKey or
 * IndexedKey below one of two base keys, and holds one value of the same name. The Load methods
 * give any value that is not found its default, and the Save methods write the same keys back.
 * ServerSetting keeps the connect dialog's last address and port under a key of its own.
 */
#include "app/LocalSettings.h"

#include "platform/base/FixedText.h"
#include "platform/base/Registry.h"
#include "platform/base/WindowsPath.h"

#include <algorithm>
#include <cstring>

namespace {

// A field filled to its last byte has no terminator, so strnlen stops at `size`: such a block
// gives a string of exactly `size` characters.
CString BlockText(const char* block, std::size_t size) {
    return CString(block, int(strnlen(block, size)));
}

} // namespace

// The base keys end in a backslash, so no separator is added here.
CString CLocalSettings::ValueKey(const char* base, const char* name) {
    CString key = base;
    key += name;
    return key;
}

// Entries are named from 1 with at least two digits: index 0 gives "01" and index 8 gives "09".
CString CLocalSettings::IndexName(int index) {
    CString name;
    name.Format("%02d", index + 1);
    return name;
}

// The entry's key sits one level below the value key and holds a value with the same name, so
// Opacity entry 2 is the value "03" under "...\Opacity\03".
CString CLocalSettings::IndexedKey(const char* base, const char* name, int index) {
    CString key = ValueKey(base, name);
    key += "\\";
    key += IndexName(index);
    return key;
}

void CLocalSettings::LoadLocalSetup(const StartupStrings& startup) {
    const char* base = kLocalSetupKey;
    // The start-up file's format text only serves as the default; a stored DrawMode wins over it.
    DrawMode =
        RegReadDWORD(ValueKey(base, "DrawMode"), "DrawMode", CStartupFile::DrawModeFromText(startup.drawFormatText));
    DateFormat = RegReadDWORD(ValueKey(base, "DateFormat"), "DateFormat",
                              CStartupFile::DateFormatFromText(startup.dateFormatText));
    SaveFormat = RegReadDWORD(ValueKey(base, "SaveFormat"), "SaveFormat", 0);
    const std::string defaultLocation = DefaultSaveLocation(startup.folderName);
    Location = RegReadString(ValueKey(base, "Location"), "Location", MAX_PATH, defaultLocation.c_str());
    // Every Opacity entry defaults to kDefaultOpacity, while each AudioBuf entry takes its own
    // default from kDefaultAudioBuf.
    for (int i = 0; i < 9; ++i) {
        Opacity[i] = RegReadByte(IndexedKey(base, "Opacity", i), IndexName(i), kDefaultOpacity);
    }
    for (int i = 0; i < 3; ++i) {
        AudioBuf[i] = RegReadByte(IndexedKey(base, "AudioBuf", i), IndexName(i), kDefaultAudioBuf[i]);
    }
}

// Stores Opacity as it is held, not as AppliedOpacity raises it.
void CLocalSettings::SaveLocalSetup() const {
    const char* base = kLocalSetupKey;
    RegWriteDWORD(ValueKey(base, "DrawMode"), "DrawMode", DrawMode);
    RegWriteDWORD(ValueKey(base, "DateFormat"), "DateFormat", DateFormat);
    RegWriteDWORD(ValueKey(base, "SaveFormat"), "SaveFormat", SaveFormat);
    RegWriteString(ValueKey(base, "Location"), "Location", Location);
    for (int i = 0; i < 9; ++i) {
        RegWriteByte(IndexedKey(base, "Opacity", i), IndexName(i), Opacity[i]);
    }
    for (int i = 0; i < 3; ++i) {
        RegWriteByte(IndexedKey(base, "AudioBuf", i), IndexName(i), AudioBuf[i]);
    }
}

// These defaults equal the members' initial values, so a store without these keys leaves the
// members as they were constructed.
void CLocalSettings::LoadWebSetup() {
    const char* base = kLocalSetupExKey;
    WebActivate = RegReadDWORD(ValueKey(base, "WebActivate"), "WebActivate", 0);
    WebWidthJpg = RegReadDWORD(ValueKey(base, "WebWidthJpg"), "WebWidthJpg", 200);
    WebHeightJpg = RegReadDWORD(ValueKey(base, "WebHeightJpg"), "WebHeightJpg", 160);
    WebWidthWeb = RegReadDWORD(ValueKey(base, "WebWidthWeb"), "WebWidthWeb", 320);
    WebHeightWeb = RegReadDWORD(ValueKey(base, "WebHeightWeb"), "WebHeightWeb", 240);
    WebInterval = RegReadDWORD(ValueKey(base, "WebInterval"), "WebInterval", 5);
    WebLocation = RegReadString(ValueKey(base, "WebLocation"), "WebLocation", MAX_PATH, "");
}

void CLocalSettings::SaveWebSetup() const {
    const char* base = kLocalSetupExKey;
    RegWriteDWORD(ValueKey(base, "WebActivate"), "WebActivate", WebActivate);
    RegWriteDWORD(ValueKey(base, "WebWidthJpg"), "WebWidthJpg", WebWidthJpg);
    RegWriteDWORD(ValueKey(base, "WebHeightJpg"), "WebHeightJpg", WebHeightJpg);
    RegWriteDWORD(ValueKey(base, "WebWidthWeb"), "WebWidthWeb", WebWidthWeb);
    RegWriteDWORD(ValueKey(base, "WebHeightWeb"), "WebHeightWeb", WebHeightWeb);
    RegWriteDWORD(ValueKey(base, "WebInterval"), "WebInterval", WebInterval);
    RegWriteString(ValueKey(base, "WebLocation"), "WebLocation", WebLocation);
}

// An unknown kind is shown opaque. A stored 40 is shown as 100, and a stored 200 as 200.
BYTE CLocalSettings::AppliedOpacity(int kind) const {
    if (kind < 0 || kind >= 9) {
        return kDefaultOpacity;
    }
    return std::max(Opacity[kind], kMinAppliedOpacity);
}

// An index outside the three entries, or a stored 0, gives 1 block.
int CLocalSettings::AudioBufferBlocks(int index) const {
    if (index < 0 || index >= 3) {
        return 1;
    }
    return std::max<int>(AudioBuf[index], 1);
}

void CLocalSettings::FillEdit(LocalSetupEdit& edit, WebSetupEdit& web, bool removable) const {
    edit.DrawMode = BYTE(DrawMode);
    edit.DateFormat = BYTE(DateFormat);
    edit.SaveFormat = BYTE(SaveFormat);
    // With removable media the field is empty, and TakeEdit then leaves Location alone, so the
    // empty field never replaces the stored location.
    CopyTextToField(edit.Location, removable ? "" : Location.GetString());
    std::memcpy(edit.Opacity, Opacity, sizeof Opacity);
    std::memcpy(edit.AudioBuf, AudioBuf, sizeof AudioBuf);
    web.WebActivate = WebActivate;
    web.WebWidthJpg = WebWidthJpg;
    web.WebHeightJpg = WebHeightJpg;
    web.WebWidthWeb = WebWidthWeb;
    web.WebHeightWeb = WebHeightWeb;
    web.WebInterval = WebInterval;
    CopyTextToField(web.WebLocation, WebLocation);
}

void CLocalSettings::TakeEdit(const LocalSetupEdit& edit, bool removable) {
    DrawMode = edit.DrawMode;
    DateFormat = edit.DateFormat;
    SaveFormat = edit.SaveFormat;
    if (!removable) {
        Location = BlockText(edit.Location, sizeof edit.Location);
    }
    std::memcpy(Opacity, edit.Opacity, sizeof Opacity);
    std::memcpy(AudioBuf, edit.AudioBuf, sizeof AudioBuf);
}

void CLocalSettings::TakeWebEdit(const WebSetupEdit& web) {
    WebActivate = web.WebActivate;
    WebWidthJpg = web.WebWidthJpg;
    WebHeightJpg = web.WebHeightJpg;
    WebWidthWeb = web.WebWidthWeb;
    WebHeightWeb = web.WebHeightWeb;
    WebInterval = web.WebInterval;
    WebLocation = BlockText(web.WebLocation, sizeof web.WebLocation);
}

// Starts from the defaults and overrides each part only when its value is found. A stored address
// without a port therefore still reports defaultPort, and if Create fails every default comes
// back.
ServerSetting ServerSetting::Load() {
    ServerSetting s;
    CRegistry key;
    if (!key.Create(CLocalSettings::kServerKey)) {
        return s;
    }
    CString ip;
    if (key.QueryString("IP", &ip)) {
        // At most 99 characters, which is what Save's block holds besides its terminator.
        s.address = ip.Left(kMaxAddress);
        s.hasAddress = true;
    }
    DWORD port = 0;
    if (key.QueryDWORD("Port", &port)) {
        s.port = port;
        s.defaultPort = false;
    }
    return s;
}

void ServerSetting::Save(const char* address, DWORD port) {
    // A fixed block of 100 bytes, always with its terminator.
    char block[kMaxAddress + 1];
    CopyTextToField(block, address);
    CRegistry key;
    if (!key.Create(CLocalSettings::kServerKey)) {
        return;
    }
    // Passes the block's full size rather than the address's length.
    key.SetStringBlock("IP", block, sizeof block);
    key.SetDWORD("Port", port);
}
