#pragma once
// The still-image save threads the decoders start: kept until each is done, then joined. Add and
// Pending may be called from any thread (under the lock); NewSave and Reap run on the UI thread.

#include "app/MainWindowSeams.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CStillImageSavers {
public:
    struct Failure {
        int error = 0;
        std::string folder;
    };

    void Add(std::unique_ptr<IStillImageSaver> saver);
    std::size_t Pending() const;
    // A Save begins: its first write failure is to be told again.
    void NewSave() { m_bFailureTold = false; }
    // Joins the savers that are done (all of them when `all`); the first write failure of the Save,
    // once per Save, however many channels failed.
    std::optional<Failure> Reap(bool all);

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<IStillImageSaver>> m_savers;
    bool m_bFailureTold = false; // UI thread
};
