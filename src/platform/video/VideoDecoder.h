#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Platform {

// One video stream of a file or an http(s) address decoded frame by frame into RGBA pixels
// (FFmpeg's libavformat, libavcodec and libswscale). Not thread-safe: one thread opens and
// decodes. Sound tracks are skipped.
//
// The address usually comes from a server, so only plain files and http(s) are opened, only
// the MP4/QuickTime and Matroska/WebM demuxers are allowed, and pictures larger than
// MAX_SIDE are refused before any frame is decoded.
class VideoDecoder {
public:
    static constexpr int MAX_SIDE = 1920;
    static constexpr int NETWORK_TIMEOUT_US = 5'000'000;

    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // width * height * 4
        double seconds = 0;         // presentation time from the start of the stream
    };
    enum class Result { Frame, End, Error };

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // `cancel`, when given, aborts a blocking read as soon as it reads true.
    bool Open(const std::string& address, const std::atomic<bool>* cancel = nullptr);
    void Close();
    // Decodes the next picture into `out` (its buffer is reused when it has the right size).
    Result DecodeNext(Frame& out);
    // Back to the first picture, for looping.
    bool Rewind();

    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds per frame from the stream's average rate (1/30 when unknown).
    double frameDuration() const { return frameDuration_; }
    double duration() const { return duration_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, int code = 0);
    bool Convert(Frame& out);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    uint8_t* scratch_[4] = {};
    int scratchStride_[4] = {};
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    double timeBase_ = 0;
    double frameDuration_ = 1.0 / 30.0;
    double duration_ = 0;
    bool draining_ = false;
    std::string error_;
};

}  // namespace Platform
