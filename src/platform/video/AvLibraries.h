#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace Platform {

// The FFmpeg functions the video decoder calls, loaded on the first video rather than at
// launch (FFmpeg's libraries pull in about eighty others).
#define QUILLORA_AV_FUNCTIONS(X)                                                                                       \
    X(avutil, av_strerror)                                                                                             \
    X(avutil, av_log_set_level) X(avutil, av_dict_set) X(avutil, av_dict_set_int) X(avutil, av_dict_free)              \
        X(avutil, av_frame_alloc) X(avutil, av_frame_free) X(avutil, av_frame_unref) X(avutil, av_freep)               \
            X(avutil, av_image_alloc) X(avformat, avformat_alloc_context) X(avformat, avformat_open_input)             \
                X(avformat, avformat_find_stream_info) X(avformat, av_find_best_stream) X(avformat, av_read_frame)     \
                    X(avformat, av_seek_frame) X(avformat, avformat_close_input) X(avcodec, avcodec_alloc_context3)    \
                        X(avcodec, avcodec_parameters_to_context) X(avcodec, avcodec_open2)                            \
                            X(avcodec, avcodec_free_context) X(avcodec, avcodec_receive_frame)                         \
                                X(avcodec, avcodec_send_packet) X(avcodec, avcodec_flush_buffers)                      \
                                    X(avcodec, av_packet_alloc) X(avcodec, av_packet_free) X(avcodec, av_packet_unref) \
                                        X(swscale, sws_getCachedContext) X(swscale, sws_scale)                         \
                                            X(swscale, sws_freeContext)

struct AvApi {
#define QUILLORA_AV_SLOT(lib, name) decltype(&::name) name = nullptr;
    QUILLORA_AV_FUNCTIONS(QUILLORA_AV_SLOT)
#undef QUILLORA_AV_SLOT
};

// The loaded table, or nullptr with `why` when a library or function is missing. Thread-safe;
// the first call loads, later ones return the same table.
const AvApi* LoadAvApi(std::string& why);

}  // namespace Platform
