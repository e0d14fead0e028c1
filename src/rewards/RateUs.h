#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Text;
}

namespace Quillora::UI {

// The prompt asking the player to rate the game in the store, shown on a growing schedule of
// days (1, 7, 14, 30, then at every home-screen opening) and never again once the player has
// rated or refused. Its whole state lives in three stored preferences.
//
// Layout "RateUs": Card (scaled in), Card/Title, Card/Description, Card/BtnRate, Card/BtnLater,
//   Card/BtnCancel
class RateUs : public Platform::ComponentT<RateUs> {
public:
    static constexpr const char* LAYOUT_NAME = "RateUs";
    static constexpr const char* IS_RATED_PLAYER_PREFS_KEY = "is_rated";
    static constexpr const char* LAST_SHOWN_AT = "last_rate_shown_at";
    static constexpr const char* NEXT_SHOW_AT = "next_rate_show_at";
    static constexpr std::array<int, 4> RATE_DAYS = {1, 7, 14, 30};
    static constexpr float SHOW_SECONDS = 0.15f;

    static inline Platform::Handle<RateUs> _instance;
    static RateUs* SharedInstance() { return _instance.Get(); }

    Platform::Handle<Platform::Text> titleText;
    Platform::Handle<Platform::Text> descriptionText;

    // The first prompt under `parent` becomes the instance and lives for the run; a later one
    // destroys itself at once.
    static RateUs* Create(Platform::GameObject* parent, int siblingIndex = -1);

    void ShowRateUsOnDayBasis();
    void ShowRateUs(bool showForced);
    bool PopupState() const;
    // The schedule's next waiting period after `current` (0: at every opening from now on).
    static int NextWaitingDays(int current);

    void OnRateClickEvent();
    void OnLaterClickEvent();
    void OnCancelClickEvent();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    bool IsDue() const;
    void MoveScheduleOn();
    void Hide();
};

}  // namespace Quillora::UI
