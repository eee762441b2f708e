#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Cuts the bytes a slave receives into request frames. A request whose function tells its length
// (functions 1..8, 11, 12, 15..17, 22..24) is complete as soon as that many bytes are in; when its CRC
// is wrong, the frame is handed on as it is and everything after it is dropped until the line has
// been silent for the gap, the way a slave finds the next frame start again. Any other run of bytes
// ends when the line has been silent for the gap.
class FrameAssembler {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameAssembler(std::chrono::microseconds gap) : gap_(gap) {}
    void SetGap(std::chrono::microseconds gap) { gap_ = gap; }

    void Feed(const uint8_t* data, size_t size, Clock::time_point now);
    // The next frame, when one is complete at `now`.
    std::optional<std::vector<uint8_t>> Next(Clock::time_point now);
    // When the bytes held now make a frame (or stop being dropped) if nothing else arrives.
    std::optional<Clock::time_point> Deadline() const;

    // Length of a request from its first bytes: > 0 the length, 0 more bytes are needed to tell,
    // -1 the function does not tell its length.
    static int RequestLength(const uint8_t* bytes, size_t size);

private:
    std::chrono::microseconds gap_;
    std::vector<uint8_t> buffer_;
    Clock::time_point lastByte_{};
    bool dropping_ = false;
};
