/*
 * Records feed shares in memory and answers each with a made-up post id. FeedShare acts at once,
 * while FeedShareWithDialog asks through the consent sheet first and calls FeedShare when the
 * player agrees.
 */
#include "platform/sdk/SocialNetworkSdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/SdkDialogPanel.h"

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
    // Runs on the caller's thread before FeedShare returns, but after the lock is released, so the
    // callback may call Shares or share again.
    if (callback) callback(result);
}

void SocialNetworkSdk::FeedShareWithDialog(const FeedShareContent& content, ShareCallback callback) {
    std::string body = content.caption;
    if (!content.link.empty()) body += "\n\n" + content.link;
    if (!content.picture.empty()) body += "\n\nPicture: " + content.picture;
    auto* panel =
        SdkDialogPanel::Open({"Social network (stand-in)", "Share " + content.linkName, body, "Post", "Cancel"},
                             [this, content, callback](bool post) {
                                 if (post) return FeedShare(content, callback);
                                 ShareResult cancelled;
                                 cancelled.cancelled = true;
                                 cancelled.error = "cancelled";
                                 if (callback) callback(cancelled);
                             });
    // A null panel means the lambda above was dropped uncalled, so this is the one report the
    // caller gets.
    if (!panel && callback) callback(ShareResult{false, "no window to show the share sheet in", ""});
}

std::vector<SocialNetworkSdk::FeedShareContent> SocialNetworkSdk::Shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

// Numbering restarts too, so the next share gets "standin_post_1" again.
void SocialNetworkSdk::Reset() {
    std::lock_guard lock(mutex_);
    shares_.clear();
    nextPostId_ = 1;
}

}  // namespace Platform
