/*
 * Decides when to ask for a rating, shows the prompt and records the answer. ShowRateUsOnDayBasis
 * is the scheduled way in: it compares the stored time with the stored waiting period, calls
 * ShowRateUs and moves the schedule on. ShowRateUs can also be called directly. The buttons all
 * hide the card, and two of them set the stored flag that stops unforced prompts. The object
 * itself stays in the scene, and its active state tells whether the prompt is open.
 */
#include "rewards/RateUs.h"

#include "app/AppComponents.h"
#include "app/Config.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/Preferences.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/DeviceDate.h"

namespace Quillora::UI {

namespace {
Platform::Preferences& Prefs() { return Platform::Preferences::Instance(); }
}  // namespace

RateUs* RateUs::Create(Platform::GameObject* parent, int siblingIndex) {
    RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    // Either failure ends in null: the log shows the loader's error if the layout did not load,
    // and "no parent" if it did.
    if (!built || !parent) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + (built ? "no parent" : built.error));
        return nullptr;
    }
    return parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<RateUs>();
}

void RateUs::Awake() {
    // A second prompt leaves before it binds anything, so `_instance` keeps pointing at the first
    // one.
    if (_instance && _instance.Get() != this) {
        Platform::GameObject::Destroy(gameObject());
        return;
    }
    _instance = this;
    Platform::GameObject* go = gameObject();
    if (auto* o = go->Find("Card/Title")) titleText = o->GetComponent<Platform::Text>();
    if (auto* o = go->Find("Card/Description")) descriptionText = o->GetComponent<Platform::Text>();
    const std::string appName = Config::GetConfigString("appName");
    if (titleText) titleText->text = Localization::Placeholders::Replace(Localize("APP_RATE_TITLE"), "name", appName);
    if (descriptionText)
        descriptionText->text = Localization::Placeholders::Replace(Localize("APP_RATE_MESSAGE"), "name", appName);
    // The listeners hold a handle rather than `this`, so a click after the prompt is gone does
    // nothing.
    Platform::Handle<RateUs> self(this);
    auto bind = [go, self](const char* path, void (RateUs::*fn)()) {
        auto* o = go->Find(path);
        auto* b = o ? o->GetComponent<Platform::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([self, fn] {
                if (self) (self.Get()->*fn)();
            });
    };
    bind("Card/BtnRate", &RateUs::OnRateClickEvent);
    bind("Card/BtnLater", &RateUs::OnLaterClickEvent);
    bind("Card/BtnCancel", &RateUs::OnCancelClickEvent);
    // The prompt starts closed; ShowRateUs returns early while the object is active.
    go->SetActive(false);
}

void RateUs::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the first prompt.
    if (_instance == this) _instance.Reset();
}

// Steps through the table: 1 gives 7, 7 gives 14, 14 gives 30. The last entry, 30, has no
// successor and gives 0, as does a value that is not in the table, so 0 stays 0.
int RateUs::NextWaitingDays(int current) {
    for (size_t i = 0; i + 1 < RATE_DAYS.size(); ++i)
        if (RATE_DAYS[i] == current) return RATE_DAYS[i + 1];
    return 0;
}

bool RateUs::IsDue() const {
    const auto now = Helpers::DeviceDate::Now();
    // A text that does not parse counts as now, which postpones the prompt.
    const auto last = Helpers::DeviceDate::ParseDateTime(Prefs().GetString(LAST_SHOWN_AT)).value_or(now);
    // Days are counted with fractions and not by calendar date: 36 hours give 1.5, which meets a
    // wait of 1 but not one of 7.
    const double days = std::chrono::duration<double>(now - last).count() / 86400.0;
    return days >= Prefs().GetInt(NEXT_SHOW_AT, 1);
}

// Stores the next period and restarts the count from now. After a prompt with a wait of 7, the
// next one is due 14 days from this moment.
void RateUs::MoveScheduleOn() {
    Prefs().SetInt(NEXT_SHOW_AT, NextWaitingDays(Prefs().GetInt(NEXT_SHOW_AT, 1)));
    Prefs().SetString(LAST_SHOWN_AT, Helpers::DeviceDate::DateTimeText(Helpers::DeviceDate::Now()));
    Prefs().Save();
}

void RateUs::ShowRateUsOnDayBasis() {
    // The very first call only starts the clock, so a new player sees no scheduled prompt for at
    // least a day.
    if (!Prefs().HasKey(LAST_SHOWN_AT)) {
        Prefs().SetString(LAST_SHOWN_AT, Helpers::DeviceDate::DateTimeText(Helpers::DeviceDate::Now()));
        Prefs().SetInt(NEXT_SHOW_AT, 1);
        Prefs().Save();
        return;
    }
    if (!IsDue()) return;
    ShowRateUs(false);
    // The schedule moves on after every due check, also when ShowRateUs returned without opening
    // the card.
    MoveScheduleOn();
}

void RateUs::ShowRateUs(bool showForced) {
    // Forcing overrides the stored answer but not the check below, so an open prompt is never
    // restarted.
    if (Prefs().GetInt(IS_RATED_PLAYER_PREFS_KEY, 0) != 0 && !showForced) return;
    if (PopupState()) return;
    gameObject()->SetActive(true);
    if (gameObject()->childCount() > 0) {
        Platform::GameObject* first = gameObject()->GetChild(0);
        // Only the first child is scaled, from nothing to full size; the root keeps its scale.
        first->transform.localScale = {0, 0, 1};
        Platform::Tweens::Scale(first, Platform::Vector3{1, 1, 1}, SHOW_SECONDS).SetEase(Platform::Ease::Linear);
    }
}

bool RateUs::PopupState() const { return gameObject()->activeSelf(); }

void RateUs::Hide() { gameObject()->SetActive(false); }

void RateUs::OnRateClickEvent() {
    Platform::DeviceInfo::OpenURL(Helpers::Utils::GetStoreLink());
    Hide();
    // The flag records the tap on the button; whether a rating was given in the store is not known
    // here.
    Prefs().SetInt(IS_RATED_PLAYER_PREFS_KEY, 1);
    Prefs().Save();
}

// Leaves the flag alone, so the schedule will bring the prompt back.
void RateUs::OnLaterClickEvent() { Hide(); }

// A refusal sets the same flag as a rating, which ends the unforced prompts for good.
void RateUs::OnCancelClickEvent() {
    Hide();
    Prefs().SetInt(IS_RATED_PLAYER_PREFS_KEY, 1);
    Prefs().Save();
}

void RateUs::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(titleText);
    remap.Fix(descriptionText);
}

}  // namespace Quillora::UI
