#include "app/FwUploadPacer.h"

#include <algorithm>

void CFwUploadPacer::Note(std::uint64_t written, std::size_t queued, Clock::time_point now) {
    // Other senders' bytes queued at the same time make the figure too small for a moment, never
    // too large.
    const std::uint64_t delivered = written > queued ? written - queued : 0;
    m_samples.push_back({now, delivered});
    while (m_samples.size() > 2 && m_samples[1].at <= now - kDrainTime) {
        m_samples.pop_front();
    }
}

std::size_t CFwUploadPacer::Bound() const {
    if (m_samples.size() < 2) {
        return m_least;
    }
    const std::uint64_t first = m_samples.front().delivered;
    const std::uint64_t last = m_samples.back().delivered;
    const std::uint64_t recent = last > first ? last - first : 0;
    return std::max<std::size_t>(m_least, static_cast<std::size_t>(recent));
}
