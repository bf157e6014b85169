/*
 * Holds the still-image savers, lets any thread add one, and joins the finished ones on Reap. Reap
 * reports at most one write failure per Save.
 */
#include "app/StillImageSavers.h"

void CStillImageSavers::Add(std::unique_ptr<IStillImageSaver> saver) {
    if (!saver) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_savers.push_back(std::move(saver));
}

std::size_t CStillImageSavers::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_savers.size();
}

std::optional<CStillImageSavers::Failure> CStillImageSavers::Reap(bool all) {
    // Finished savers are moved out under the lock and joined after it, so a slow Join does not
    // block Add or Pending on other threads.
    std::vector<std::unique_ptr<IStillImageSaver>> done;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_savers.begin(); it != m_savers.end();) {
            if (all || (*it)->IsDone()) {
                done.push_back(std::move(*it));
                it = m_savers.erase(it);
            } else {
                ++it;
            }
        }
    }
    Failure failure;
    for (auto& saver : done) {
        saver->Join();
        // Only the first failing saver of this batch is kept; later failures are ignored, even
        // with other folders.
        if (failure.error == 0 && saver->WriteError() != 0) {
            failure.error = saver->WriteError();
            failure.folder = saver->Folder();
        }
    }
    // Once a failure has been told, further ones stay silent until NewSave clears m_bFailureTold.
    if (failure.error == 0 || m_bFailureTold) {
        return std::nullopt;
    }
    m_bFailureTold = true;
    return failure;
}
