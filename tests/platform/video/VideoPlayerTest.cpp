/*
 * Tests the video decoder, the player built on it and the libraries opened at run time. The
 * decoder tests open files and pull frames directly. In the player tests a worker sends its
 * answers through the shared MainThreadQueue, so the fixture must drain that queue and update the
 * scene before they take effect. The last tests bind functions by name and check that failures are
 * reported by name too.
 */
#include "platform/video/VideoPlayer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/EspeakLibrary.h"
#include "platform/core/SharedLibrary.h"
#include "platform/http/CurlLibrary.h"
#include "platform/video/AvLibraries.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/video/VideoDecoder.h"

namespace {

using Platform::VideoDecoder;
using Platform::VideoPlayer;

// The tests depend on this clip's exact shape: 360 by 640, 120 frames at 30 a second, so four
// seconds.
const std::string PROMO = std::string(QUILLORA_SOURCE_DIR) + "/server/content/art/promote/promo.mp4";

std::string TempFile(const std::string& name, const std::string& bytes) {
    auto path = std::filesystem::temp_directory_path() / ("quillora-video-" + std::to_string(::getpid()) + "-" + name);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VideoDecoderTest, DecodesThePromotionalClipFrameByFrame) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(PROMO)) << decoder.error();
    EXPECT_EQ(decoder.width(), 360);
    EXPECT_EQ(decoder.height(), 640);
    EXPECT_NEAR(decoder.frameDuration(), 1.0 / 30, 1e-6);
    VideoDecoder::Frame frame;
    int frames = 0;
    // Starts below zero so that a first frame at time 0 passes the strictly increasing check.
    double last = -1;
    while (decoder.DecodeNext(frame) == VideoDecoder::Result::Frame) {
        ++frames;
        EXPECT_GT(frame.seconds, last);
        last = frame.seconds;
        ASSERT_EQ(frame.rgba.size(), 360u * 640u * 4u);
    }
    EXPECT_EQ(frames, 120);
    // The clip's top is the night sky: dark, opaque pixels.
    EXPECT_LT(frame.rgba[4 * 360 * 100 + 4 * 10], 90);
    // Pixels are four bytes, RGBA: index 3 is the first pixel's alpha, and the index above is the
    // red value at x 10, y 100. The frame still holds the last picture after the loop has ended.
    EXPECT_EQ(frame.rgba[3], 255);
    ASSERT_TRUE(decoder.Rewind());
    EXPECT_EQ(decoder.DecodeNext(frame), VideoDecoder::Result::Frame);
    EXPECT_LT(frame.seconds, 0.05);
}

TEST(VideoDecoderTest, NoiseInThePicturesDecodesWithoutCrashing) {
    std::string bytes = ReadAll(PROMO);
    // The first 3000 bytes stay intact so that Open still succeeds; after that every fifth byte is
    // altered, which damages the picture data.
    for (size_t i = 3000; i < bytes.size(); i += 5) bytes[i] = static_cast<char>(bytes[i] ^ 0xA5);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(TempFile("noise.mp4", bytes)));
    VideoDecoder::Frame frame;
    int frames = 0;
    VideoDecoder::Result r;
    while ((r = decoder.DecodeNext(frame)) == VideoDecoder::Result::Frame && frames < 500) ++frames;
    // The cap ends the loop if the decoder never reports an end; the undamaged clip has only 120
    // frames.
    EXPECT_LT(frames, 500);
    if (frames > 0) {
        EXPECT_EQ(frame.rgba.size(), 360u * 640u * 4u);
    }
}

TEST(VideoDecoderTest, RefusesBrokenFilesAndForeignProtocols) {
    const std::string whole = ReadAll(PROMO);
    struct Case {
        const char* what;
        std::string address;
    };
    // The concat address names a real, playable clip twice, so it is the protocol that has to be
    // refused and not the file.
    const Case cases[] = {
        {"not a video", TempFile("text.mp4", "this is not a video at all, just some words")},
        {"header only", TempFile("cut.mp4", whole.substr(0, 600))},
        {"missing file", "/nonexistent/quillora/promo.mp4"},
        {"another protocol", "concat:" + PROMO + "|" + PROMO},
        {"empty address", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VideoDecoder decoder;
        VideoDecoder::Frame frame;
        // Either outcome will do: the file opens but yields no frame, or Open fails and leaves a
        // message.
        if (decoder.Open(c.address)) {
            EXPECT_NE(decoder.DecodeNext(frame), VideoDecoder::Result::Frame);
        } else {
            EXPECT_FALSE(decoder.error().empty());
        }
    }
}

// A player on a scene, stepped with fixed frame times; the worker's answers are waited for.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Platform::Scene>();
        scene->MakeCurrent();
        player = scene->CreateRoot("Video")->AddComponent<VideoPlayer>();
    }
    // Drains the queue first, so that answers the worker has posted are in place when the
    // components update.
    void Step(float dt = 1.f / 30) {
        Platform::MainThreadQueue::Instance().Drain();
        scene->UpdateAll(dt);
    }
    // Real time: the worker opens the file on its own thread.
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            // Gives up after ten seconds, so a worker that never answers fails the test instead of
            // hanging it.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Platform::MainThreadQueue::Instance().WaitForPost(std::chrono::milliseconds(5));
            // A zero time step handles posted answers without moving playback forward while
            // waiting.
            Step(0);
        }
        return true;
    }

    std::unique_ptr<Platform::Scene> scene;
    // Points at a component inside the scene; it must not be used once its object has been
    // destroyed and flushed.
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PlaysIntoOneTextureAndLoops) {
    bool prepared = false;
    player->url = PROMO;
    // Set before Play, so the callback is in place when the worker's answer arrives.
    player->prepareCompleted = [&] { prepared = true; };
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return prepared; }));
    auto texture = player->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 360);
    ASSERT_TRUE(StepUntil([&] { return player->framesShown() > 0; }));
    const auto firstVersion = texture->version();
    // Five seconds of a four-second clip: it wraps around and keeps showing frames.
    for (int i = 0; i < 150; ++i) {
        Step();
        // The worker stays a few frames ahead; give it the time a real frame would.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (player->framesShown() < i / 2 &&
               Platform::MainThreadQueue::Instance().WaitForPost(std::chrono::milliseconds(2))) {}
    }
    EXPECT_EQ(player->texture(), texture) << "one texture for the whole stream";
    EXPECT_GT(texture->version(), firstVersion);
    // 150 steps of 1/30 make 5 seconds, so time() goes on counting past the clip's four seconds
    // and doesn't wrap with the loop.
    EXPECT_GT(player->time(), 4.9);
    EXPECT_GT(player->framesShown(), 60);
    EXPECT_FALSE(player->hasFailed());
}

TEST_F(VideoPlayerTest, CorruptFileReportsAnErrorOnTheMainThread) {
    std::string message;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id reportedOn;
    player->url = TempFile("corrupt.mp4", std::string(4000, '\x42'));
    player->errorReceived = [&](const std::string& m) {
        message = m;
        reportedOn = std::this_thread::get_id();
    };
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->hasFailed(); }));
    EXPECT_FALSE(message.empty());
    // The callback must run from Drain, which the fixture calls on the test's own thread, and not
    // on the worker that met the error.
    EXPECT_EQ(reportedOn, mainThread);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->texture());
}

TEST_F(VideoPlayerTest, DestroyingThePlayerMidStreamStopsItsWorker) {
    player->url = PROMO;
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPrepared(); }));
    Step();
    Platform::GameObject::Destroy(player->gameObject());
    // The player goes away here, and the check below allows no delay: its background work must
    // have ended by the time this call returns.
    scene->FlushDestroyed();
    EXPECT_EQ(Platform::MainThreadQueue::Instance().BackgroundWork(), 0);
}

}  // namespace

// The libraries opened at run time rather than linked (video, speech, HTTP).
TEST(SharedLibrary, OpensBindsAndReportsWhatIsMissing) {
    Platform::SharedLibrary libc;
    ASSERT_TRUE(libc.Open("libc.so.6")) << libc.error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(Platform::Bind(libc, length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    void (*nothing)() = nullptr;
    EXPECT_FALSE(Platform::Bind(libc, nothing, "no_such_function_here"));
    // A failed Bind leaves the symbol's name in the library's error text.
    EXPECT_NE(libc.error().find("no_such_function_here"), std::string::npos);

    Platform::SharedLibrary missing;
    EXPECT_FALSE(missing.Open("libquillora-missing.so.1"));
    EXPECT_NE(missing.error().find("libquillora-missing.so.1"), std::string::npos);
    // Find on a library that never opened returns null, even for a name that libc itself provides.
    EXPECT_EQ(missing.Find("strlen"), nullptr);
}

// Each is found with every function it is called through (a misspelt name or a wrong major
// version would otherwise show only when a video plays or a line is read aloud).
TEST(SharedLibrary, TheRunTimeLibrariesLoadWhole) {
    std::string why;
    EXPECT_NE(Platform::LoadAvApi(why), nullptr) << why;
    EXPECT_NE(Platform::LoadEspeakApi(why), nullptr) << why;
    Platform::CurlLibrary::Preload();
    // The repeated call checks that preloading twice still leaves a usable Api.
    Platform::CurlLibrary::Preload();
    const Platform::CurlApi* curl = Platform::CurlLibrary::Api();
    ASSERT_NE(curl, nullptr);
    EXPECT_EQ(std::string(curl->easy_strerror(CURLE_OK)), "No error");
}
