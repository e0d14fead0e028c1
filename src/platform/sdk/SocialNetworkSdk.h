#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

// Stand-in for the social network's feed share: no network and no dialog. Every share is
// recorded and logged, and answered with a post id of its own, on the main thread.
class SocialNetworkSdk {
public:
    struct FeedShareContent {
        std::string link;
        std::string linkName;
        std::string caption;
        std::string description;
        std::string picture;
    };
    struct ShareResult {
        bool cancelled = false;
        std::string error;   // empty on success
        std::string postId;  // empty when the network gave none
    };
    using ShareCallback = std::function<void(const ShareResult&)>;

    static SocialNetworkSdk& Instance();

    void FeedShare(const FeedShareContent& content, ShareCallback callback);
    // The share sheet first: the post is made (and recorded) only when the player confirms it;
    // cancelling answers as a cancelled share.
    void FeedShareWithDialog(const FeedShareContent& content, ShareCallback callback);
    std::vector<FeedShareContent> Shares() const;
    void Reset();

private:
    mutable std::mutex mutex_;
    std::vector<FeedShareContent> shares_;
    int nextPostId_ = 1;
};

}  // namespace Platform
