/*
 * Handles what reward replies have in common: checking them, taking over the session's data and
 * switching the loading panel. Accept is the usual way in and calls TakeSession only for a reply
 * that passed both checks.
 */
#include "rewards/RewardReplies.h"

#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"

namespace Quillora::RewardReplies {

void TakeSession(const Api::BaseRootObject& reply) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !reply.session) return;
    // Counters and advert switches are independent; a session may bring either one alone.
    if (reply.session->avatar && gm->gameData)
        gm->getGameData().UpdateEnergyInfo(reply.session->avatar->energy_daily, reply.session->avatar->energy_premium,
                                           reply.session->avatar->coins);
    if (reply.session->ads) gm->UpdateSessionAdsData(*reply.session->ads);
}

bool Accept(const Api::BaseRootObject& reply, const std::string& errorHeader) {
    GameManager* gm = GameManager::Instance.Get();
    // The ended session is checked before the errors, so such a reply signs out instead of showing
    // a message.
    if (gm && gm->Response_IsLoggedOut(reply)) return false;
    // This check needs no manager: a reply with errors is refused even when nobody can show them.
    if (GameManager::Response_HasErrors(reply)) {
        if (gm) gm->Response_ShowErrors(errorHeader, reply, true);
        return false;
    }
    TakeSession(reply);
    return true;
}

void HideLoading() {
    if (auto* panel = UI::LoadingPanel::instance.Get()) panel->EnableDisableObject(false, false);
}

void ShowLoading() {
    if (auto* panel = UI::LoadingPanel::instance.Get()) panel->EnableDisableObject(true, false);
}

}  // namespace Quillora::RewardReplies
