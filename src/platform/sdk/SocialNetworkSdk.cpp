#include "platform/sdk/SocialNetworkSdk.h"

#include "platform/core/Log.h"

namespace Platform {

SocialNetworkSdk& SocialNetworkSdk::Instance() {
    static SocialNetworkSdk sdk;
    return sdk;
}

void SocialNetworkSdk::FeedShare(const FeedShareContent& content, ShareCallback callback) {
    ShareResult result;
    {
        std::lock_guard lock(mutex_);
        shares_.push_back(content);
        result.postId = "standin_post_" + std::to_string(nextPostId_++);
    }
    LogInfo("social network stand-in: feed share of \"" + content.link + "\" (" + content.linkName + ") caption \"" +
            content.caption + "\"" + (content.picture.empty() ? "" : " picture " + content.picture));
    if (callback) callback(result);
}

std::vector<SocialNetworkSdk::FeedShareContent> SocialNetworkSdk::Shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

void SocialNetworkSdk::Reset() {
    std::lock_guard lock(mutex_);
    shares_.clear();
    nextPostId_ = 1;
}

}  // namespace Platform
