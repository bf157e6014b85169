#pragma once
// The web export: the settings the decoders read, and the writers they hand a channel's pictures
// to, one per channel, made on the first picture. The UI thread publishes the settings and ends the
// writers; the decoder threads read and put from their own threads. Everything under the lock.

#include "media/DecoderHost.h"
#include "media/SnapshotWnd.h"
#include "protocol/ChannelInfoFile.h"

#include <array>
#include <memory>
#include <mutex>

class CWebSnapshotWriters {
public:
    // New settings; the writers made for other ones end (UI thread).
    void Publish(const WebExportSettings& web, const WebSnapshotSettings& snapshots);
    WebExportSettings Settings() const;
    void Put(WebSnapshotRequest&& request);
    // Every writer ends (UI thread).
    void DestroyAll();

private:
    void DestroyAllLocked();

    mutable std::mutex m_lock;
    WebExportSettings m_published;
    WebSnapshotSettings m_snapshotSettings;
    std::array<std::unique_ptr<CSnapshotWnd>, 16> m_writers;
};
