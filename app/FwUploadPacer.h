#pragma once
// How much of a firmware upload may be on its way to the recorder at once. The recorder acknowledges
// no chunk before the last, so what is on its way is what the connection has sent and the peer not
// yet acknowledged. It is kept to what the link delivered in the last quarter of a second, and never
// less than one chunk: once the upload stops (Stop, Quit, the dialog closing), what is still on its
// way reaches the recorder within about a quarter of a second at whatever speed the link has (one
// chunk's time on a link slower than that), and BYE48 or the next request follows it instead of
// waiting behind the rest of the image.
// Used by the upload thread alone.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>

class CFwUploadPacer {
public:
    using Clock = std::chrono::steady_clock;
    // How long what is on its way may take to arrive at the link's speed.
    static constexpr Clock::duration kDrainTime = std::chrono::milliseconds(250);

    // `least`: what may always be on its way (one whole chunk message).
    explicit CFwUploadPacer(std::size_t least) : m_least(least) {}

    // At `now`, `written` bytes have been sent in all and `queued` bytes of the connection are still
    // on their way.
    void Note(std::uint64_t written, std::size_t queued, Clock::time_point now);
    // Whether `size` more bytes may be sent now that `queued` bytes are on their way.
    bool Admits(std::size_t queued, std::size_t size) const { return queued + size <= Bound(); }
    // What may be on its way at once now.
    std::size_t Bound() const;

private:
    struct Sample {
        Clock::time_point at;
        std::uint64_t delivered;
    };
    // The deliveries noted in the last kDrainTime, and the last one before it.
    std::deque<Sample> m_samples;
    std::size_t m_least;
};
