/*
 * Opens a video by path or web address with FFmpeg and delivers its pictures one by one as tightly
 * packed RGBA with a time in seconds. Open sets up the container reader and the decoder;
 * DecodeNext passes packets from one to the other until a picture comes out, and Convert turns it
 * into the caller's frame. A failure in Open releases everything, while a later one only sets the
 * message and leaves the decoder open until Close.
 */
#include "platform/video/VideoDecoder.h"

#include <cstring>
#include <mutex>

#include "platform/video/AvLibraries.h"

namespace Platform {

namespace {

// Only called once Open has loaded the libraries (everything else follows a successful Open).
const AvApi& VideoAv() {
    std::string unused;
    return *LoadAvApi(unused);
}

// FFmpeg polls this during blocking input and gives up when it returns 1. The flag is read for as
// long as the container is open, so it must live until Close; a null flag means no cancelling.
int InterruptWhenCancelled(void* opaque) {
    auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    VideoAv().av_strerror(code, text, sizeof text);
    return text;
}

bool AllowedAddress(const std::string& address) {
    auto starts = [&](const char* p) { return address.rfind(p, 0) == 0; };
    if (starts("http://") || starts("https://") || starts("file:")) return true;
    // A plain path: no other protocol prefix ("concat:", "subfile,", …).
    return address.find(':') == std::string::npos;
}

}  // namespace

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Fail(const std::string& what, int code) {
    // Code 0 means there is no FFmpeg error to describe. A failed library load must pass 0,
    // because AvError itself calls into the library.
    error_ = code ? what + ": " + AvError(code) : what;
    Close();
    return false;
}

bool VideoDecoder::Open(const std::string& address, const std::atomic<bool>* cancel) {
    // Failures are reported through error(); the library's own messages would only repeat them.
    std::string missing;
    // Has to come first, since the calls below use the table without checking it. If loading
    // fails, Close finds only null members and makes no library call.
    if (!LoadAvApi(missing)) return Fail("video decoding is not available: " + missing);
    static std::once_flag quiet;
    std::call_once(quiet, [] { VideoAv().av_log_set_level(AV_LOG_FATAL); });
    // Releases an earlier video, so the same decoder can be opened again.
    Close();
    error_.clear();
    if (address.empty() || !AllowedAddress(address)) return Fail("video address refused: " + address);

    // Allocated by hand so that the interrupt callback is in place while avformat_open_input is
    // still connecting.
    format_ = VideoAv().avformat_alloc_context();
    if (!format_) return Fail("out of memory");
    format_->interrupt_callback.callback = InterruptWhenCancelled;
    format_->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    AVDictionary* options = nullptr;
    // https runs over tls and tcp, so these lower protocols have to be listed as well.
    VideoAv().av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
    VideoAv().av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm", 0);
    VideoAv().av_dict_set_int(&options, "rw_timeout", NETWORK_TIMEOUT_US, 0);
    int rc = VideoAv().avformat_open_input(&format_, address.c_str(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    VideoAv().av_dict_free(&options);
    if (rc < 0) {
        format_ = nullptr;  // freed by avformat_open_input on failure
        return Fail("cannot open video " + address, rc);
    }
    if ((rc = VideoAv().avformat_find_stream_info(format_, nullptr)) < 0) return Fail("no stream information", rc);
    const AVCodec* decoder = nullptr;
    stream_ = VideoAv().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return Fail("no video stream", stream_ < 0 ? stream_ : 0);
    AVStream* st = format_->streams[stream_];
    // Checked before the decoder is opened and before any picture buffer is sized from these
    // numbers.
    if (st->codecpar->width <= 0 || st->codecpar->height <= 0 || st->codecpar->width > MAX_SIDE ||
        st->codecpar->height > MAX_SIDE)
        return Fail("video size refused: " + std::to_string(st->codecpar->width) + "x" +
                    std::to_string(st->codecpar->height));

    codec_ = VideoAv().avcodec_alloc_context3(decoder);
    if (!codec_) return Fail("out of memory");
    if ((rc = VideoAv().avcodec_parameters_to_context(codec_, st->codecpar)) < 0)
        return Fail("bad codec parameters", rc);
    // One decoding thread: the picture is small and the game's frame must keep its cores.
    codec_->thread_count = 1;
    if ((rc = VideoAv().avcodec_open2(codec_, decoder, nullptr)) < 0) return Fail("cannot open the decoder", rc);

    frame_ = VideoAv().av_frame_alloc();
    packet_ = VideoAv().av_packet_alloc();
    if (!frame_ || !packet_) return Fail("out of memory");
    width_ = codec_->width;
    height_ = codec_->height;
    timeBase_ = av_q2d(st->time_base);
    // A rate of 25/1 gives 0.04 s, used by Convert for pictures without a timestamp.
    if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0) frameDuration_ = 1.0 / av_q2d(st->avg_frame_rate);
    // The stream counts in its own time base: 900,000 ticks of 1/90,000 s are 10 s. The
    // container's duration, used when the stream has none, counts in AV_TIME_BASE units.
    if (st->duration > 0) duration_ = static_cast<double>(st->duration) * timeBase_;
    else if (format_->duration > 0) duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
    draining_ = false;
    return true;
}

void VideoDecoder::Close() {
    // Each pointer is tested, so Close may run twice, after a half-finished Open or without the
    // libraries. The scratch picture has to go because its size belongs to this video. The message
    // in error_ is kept for the caller.
    if (scratch_[0]) VideoAv().av_freep(&scratch_[0]);
    if (scaler_) VideoAv().sws_freeContext(scaler_);
    // Unlike the other release calls here, sws_freeContext does not clear the pointer.
    scaler_ = nullptr;
    if (packet_) VideoAv().av_packet_free(&packet_);
    if (frame_) VideoAv().av_frame_free(&frame_);
    if (codec_) VideoAv().avcodec_free_context(&codec_);
    if (format_) VideoAv().avformat_close_input(&format_);
    stream_ = -1;
    width_ = height_ = 0;
}

bool VideoDecoder::Convert(Frame& out) {
    // The scratch picture and the output are sized for width_ by height_, so a frame of another
    // size must not reach the scaler.
    if (frame_->width != width_ || frame_->height != height_) {
        error_ = "the picture size changed inside the stream";
        return false;
    }
    // Returns the same context while the pixel format stays the same, otherwise frees it and makes
    // a new one, so the result must replace scaler_. Source and target sizes are equal; only the
    // format changes.
    scaler_ = VideoAv().sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(frame_->format),
                                             width_, height_, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_) {
        error_ = "unsupported pixel format";
        return false;
    }
    // The scaler's vector code may write past the end of a row: it writes into a padded,
    // aligned picture of its own, copied row by row into the frame.
    if (!scratch_[0]) {
        // Allocated at the first picture and reused until Close, with one spare row and rows
        // aligned to 64 bytes: a width of 100 needs 400 bytes and gets a stride of 448.
        if (VideoAv().av_image_alloc(scratch_, scratchStride_, width_, height_ + 1, AV_PIX_FMT_RGBA, 64) < 0) {
            error_ = "out of memory";
            return false;
        }
    }
    VideoAv().sws_scale(scaler_, frame_->data, frame_->linesize, 0, height_, scratch_, scratchStride_);
    out.width = width_;
    out.height = height_;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    out.rgba.resize(rowBytes * height_);
    // Rows are copied singly to drop that padding.
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.rgba.data() + rowBytes * y, scratch_[0] + static_cast<size_t>(scratchStride_[0]) * y, rowBytes);
    const int64_t pts = frame_->best_effort_timestamp;
    // Without a timestamp the time continues from the value already in out, so the caller should
    // pass the same Frame each time: 1.00 becomes 1.04 at 25 frames a second.
    out.seconds = pts == AV_NOPTS_VALUE ? out.seconds + frameDuration_ : static_cast<double>(pts) * timeBase_;
    return true;
}

VideoDecoder::Result VideoDecoder::DecodeNext(Frame& out) {
    if (!codec_) return Result::Error;
    // Asks the decoder for a finished picture first and reads another packet only when it wants
    // more input, since one packet need not yield exactly one picture.
    for (;;) {
        int rc = VideoAv().avcodec_receive_frame(codec_, frame_);
        if (rc == 0) {
            bool ok = Convert(out);
            // Released after success and failure alike; the pixels have been copied by then.
            VideoAv().av_frame_unref(frame_);
            return ok ? Result::Frame : Result::Error;
        }
        if (rc == AVERROR_EOF) return Result::End;
        if (rc != AVERROR(EAGAIN)) {
            error_ = "decoding failed: " + AvError(rc);
            return Result::Error;
        }
        if (draining_) return Result::End;
        rc = VideoAv().av_read_frame(format_, packet_);
        if (rc == AVERROR_EOF) {
            draining_ = true;
            // A null packet tells the decoder that input has ended, so it gives out the pictures
            // it still holds. The loop goes on to collect them until AVERROR_EOF.
            VideoAv().avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (rc < 0) {
            error_ = "reading failed: " + AvError(rc);
            return Result::Error;
        }
        // Packets of other streams, such as sound, are read and dropped.
        if (packet_->stream_index == stream_) {
            rc = VideoAv().avcodec_send_packet(codec_, packet_);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                VideoAv().av_packet_unref(packet_);
                error_ = "corrupt video data: " + AvError(rc);
                return Result::Error;
            }
        }
        // av_read_frame hands over a reference for each packet, which must be released before the
        // next read.
        VideoAv().av_packet_unref(packet_);
    }
}

bool VideoDecoder::Rewind() {
    if (!format_ || !codec_) return false;
    int rc = VideoAv().av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        error_ = "cannot rewind: " + AvError(rc);
        return false;
    }
    // Discards pictures held from before the seek and ends the drained state, in which the decoder
    // would only report the end. draining_ is cleared with it so that packets are read again.
    VideoAv().avcodec_flush_buffers(codec_);
    draining_ = false;
    return true;
}

}  // namespace Platform
