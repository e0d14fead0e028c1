/*
 * Carries the work around an account server call: building and sending the request, copying the
 * answer's session block into the game data, and showing message boxes or the loading panel. The
 * methods are static and hold no state of their own. The game manager, popup and loading panel are
 * looked up on each use, and a missing one makes the step do nothing. Send hands back raw text, so
 * its callback has to parse the answer before ApplySession can use it.
 */
#include "account/AccountCalls.h"

#include <memory>

#include "account/SocialManager.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "net/AdvertisingID.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"

namespace Quillora::Account {

void AccountCalls::Send(const std::string& uri, const std::string& method, const nlohmann::json& body,
                        const std::map<std::string, std::string>& headers, std::function<void(const std::string&)> done,
                        bool idempotent) {
    auto request = std::make_shared<Api::CSRequestHelper>(uri, method);
    // A null body leaves BodyString untouched, while an empty JSON object is still sent as "{}".
    if (!body.is_null()) request->BodyString = body.dump();
    request->Headers = headers;
    if (idempotent) request->MakeIdempotent();
    Api::ClientServerManager::SendServerCall(request, Api::ClientServerManager::TextCallback(std::move(done)), false,
                                             false);
}

void AccountCalls::ApplySession(const Api::BaseRootObject& answer) {
    auto* gm = GameManager::Instance.Get();
    if (!gm || !answer.session) return;
    if (const auto& a = answer.session->avatar)
        gm->gameData->UpdateEnergyInfo(a->energy_daily, a->energy_premium, a->coins);
    if (const auto& ads = answer.session->ads) gm->UpdateSessionAdsData(*ads);
}

void AccountCalls::ShowError(const std::string& text) {
    if (auto* popup = UI::PopupScreen::Instance.Get())
        popup->DisplayPopupShow(Localize("ERROR"), text, nullptr, true, true);
}

void AccountCalls::ShowMessage(const std::string& text) {
    if (auto* popup = UI::PopupScreen::Instance.Get()) popup->DisplayPopupShow("", text, nullptr, true, true);
}

std::string AccountCalls::FormCheck(const std::string& email, const std::string& password) {
    if (email.empty() || password.empty()) return "EMAIL_OR_PASSWORD_CANT_BE_EMPTY";
    size_t characters = 0;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "añb" takes
    // four bytes but counts as three characters, so it is too short.
    for (unsigned char c : password)
        if ((c & 0xC0) != 0x80) ++characters;
    if (characters <= 3) return "PASSWORD_TOO_SHORT";
    return "";
}

std::map<std::string, std::string> AccountCalls::AuthHeaders() {
    auto* gm = GameManager::Instance.Get();
    return gm ? gm->gameData->buildAuthDict() : std::map<std::string, std::string>{};
}

std::string AccountCalls::AdId() { return Api::AdvertisingID::getAdvertisingID(); }

std::string AccountCalls::GameCenterId() { return Social::SocialManager::Instance().GetUserID(); }

void AccountCalls::ShowLoading(bool show, bool blockInput, bool splashBackground) {
    if (auto* loading = UI::LoadingPanel::instance.Get()) {
        loading->EnableDisableObject(show, blockInput);
        // Hiding the panel never touches the splash background, whatever the caller passed.
        if (show && splashBackground) loading->EnableSplashBackground(true);
    }
}

}  // namespace Quillora::Account
