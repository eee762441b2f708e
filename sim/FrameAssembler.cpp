/*
 * Feed appends bytes and stamps the time of the last one. The caller polls Next with the current
 * time and uses Deadline to learn when to poll again. After a frame with a bad CRC, dropping_
 * discards fed bytes until Next sees a silence of one gap.
 */
#include "FrameAssembler.h"

#include "ModbusCrc.h"

int FrameAssembler::RequestLength(const uint8_t* bytes, size_t size) {
    if (size < 2)
        return 0;
    // The function code is byte 1. The fixed lengths include the two CRC bytes.
    switch (bytes[1]) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
            return 8;
        case 7:
        case 11:
        case 12:
        case 17:
            return 4;
        case 24:
            return 6;
        case 22:
            return 10;
        case 15:
        case 16:
            // For 15 and 16, byte 6 counts the data bytes, so the frame is 7 header bytes + n + 2
            // CRC bytes; writing 3 words gives 6 data bytes and 15 bytes in all.
            return size < 7 ? 0 : 9 + bytes[6];
        case 23:
            return size < 11 ? 0 : 13 + bytes[10];
        default:
            return -1;
    }
}

void FrameAssembler::Feed(const uint8_t* data, size_t size, Clock::time_point now) {
    if (size == 0)
        return;
    // Bytes that arrive while dropping still move lastByte_, so the silence that ends dropping is
    // measured from the last of them.
    lastByte_ = now;
    if (!dropping_)
        buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<std::vector<uint8_t>> FrameAssembler::Next(Clock::time_point now) {
    const bool silent = now - lastByte_ >= gap_;
    if (dropping_) {
        if (silent)
            dropping_ = false;
        return std::nullopt;
    }
    if (buffer_.empty())
        return std::nullopt;

    // A result of 0 or -1 falls through to the silence rule below.
    const int length = RequestLength(buffer_.data(), buffer_.size());
    if (length > 0 && buffer_.size() >= static_cast<size_t>(length)) {
        std::vector<uint8_t> frame(buffer_.begin(), buffer_.begin() + length);
        const uint16_t crc = ModbusCrc16(frame.data(), frame.size() - 2);
        const bool crcOk = frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
        if (crcOk) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + length);
        } else {
            // The whole buffer goes, including any bytes already held after the bad frame.
            // Dropping starts only if the line has not yet been silent.
            buffer_.clear();
            dropping_ = !silent;
        }
        // A frame with a bad CRC is still returned, so the receiver can count it.
        return frame;
    }
    if (!silent)
        return std::nullopt;
    std::vector<uint8_t> frame;
    frame.swap(buffer_);
    return frame;
}

std::optional<FrameAssembler::Clock::time_point> FrameAssembler::Deadline() const {
    if (buffer_.empty() && !dropping_)
        return std::nullopt;
    // While dropping, this is the time at which dropping ends.
    return lastByte_ + gap_;
}
