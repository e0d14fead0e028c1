#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/gfx/Texture.h"
#include "platform/video/VideoDecoder.h"

namespace Platform {

class VideoStreamWorker;

// The engine's video player: streams a file or an http(s) address, decoded on a worker
// thread, into one texture that is updated in place as frames fall due. Time is the game's
// frame time, so a virtual clock plays it deterministically. No sound.
//
//   Prepare()   opens the stream; prepareCompleted or errorReceived follow on the main thread
//   Play()      starts (preparing first when needed); frames advance in Update
//   Stop()      ends the stream and frees the decoder; the texture keeps the last picture
//
// A disabled player keeps its stream but does not advance.
class VideoPlayer : public ComponentT<VideoPlayer> {
public:
    std::string url;
    bool isLooping = true;
    std::function<void()> prepareCompleted;
    std::function<void(const std::string& message)> errorReceived;

    VideoPlayer();
    // A copy (template instantiation) has the settings, not the stream.
    VideoPlayer(const VideoPlayer& other);
    VideoPlayer& operator=(const VideoPlayer&) = delete;
    ~VideoPlayer() override;

    void Prepare();
    void Play();
    void Pause() { playing_ = false; }
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool hasFailed() const { return failed_; }
    // Seconds of the stream shown so far.
    double time() const { return time_; }
    // The output picture; null until prepared. Same object for the whole stream.
    TexturePtr texture() const { return texture_; }
    // Frames copied to the texture since Prepare.
    long framesShown() const { return framesShown_; }

    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Poll();
    void ShowDueFrame();

    std::unique_ptr<VideoStreamWorker> worker_;
    TexturePtr texture_;
    VideoDecoder::Frame current_;
    bool prepared_ = false;
    bool playing_ = false;
    bool failed_ = false;
    double time_ = 0;
    long framesShown_ = 0;
};

}  // namespace Platform
