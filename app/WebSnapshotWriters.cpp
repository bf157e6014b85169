/*
 * Keeps the web export settings and one snapshot writer for each channel 0-15. Everything sits
 * under one mutex, so the UI thread and the decoder threads can share it.
 */
#include "app/WebSnapshotWriters.h"

void CWebSnapshotWriters::Publish(const WebExportSettings& web, const WebSnapshotSettings& snapshots) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the snapshot location and these sizes decide whether the writers end; the web settings
    // and any other fields change without ending them.
    const bool changed =
        snapshots.location != m_snapshotSettings.location || snapshots.widthJpg != m_snapshotSettings.widthJpg ||
        snapshots.heightJpg != m_snapshotSettings.heightJpg || snapshots.widthWeb != m_snapshotSettings.widthWeb;
    m_published = web;
    m_snapshotSettings = snapshots;
    if (changed) {
        // Writers keep the settings they were made with, so they end here and the next Put makes
        // fresh ones.
        DestroyAllLocked();
    }
}

WebExportSettings CWebSnapshotWriters::Settings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_published;
}

void CWebSnapshotWriters::Put(WebSnapshotRequest&& request) {
    // A channel outside 0-15 would index past m_writers, so its picture is dropped.
    if (request.channel < 0 || request.channel >= 16) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // When the export is inactive or has no location, the picture is dropped and no writer is
    // made.
    if (!m_published.active || m_snapshotSettings.location.empty()) {
        return;
    }
    auto& writer = m_writers[std::size_t(request.channel)];
    if (!writer) {
        writer = std::make_unique<CSnapshotWnd>(m_snapshotSettings);
    }
    writer->PutFrame(std::move(request));
}

void CWebSnapshotWriters::DestroyAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    DestroyAllLocked();
}

// The caller must already hold m_lock.
void CWebSnapshotWriters::DestroyAllLocked() {
    for (auto& writer : m_writers) {
        if (writer) {
            writer->DestroyWindow();
            writer.reset();
        }
    }
}
