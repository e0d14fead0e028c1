/*
 * Shows a text-message conversation on a phone that slides over the scene. A show with a contact
 * id first fetches the earlier messages and slides in only when they are there; an id of 0 slides
 * in at once. Meanwhile state_isWaitingForSMSHistory holds back the SetupNPC and SetupMe routines,
 * so the step's own message lands below the history. Bubbles are copies of two layout templates,
 * made by AddBubble, and a delayed scroll and rebuild follow once they are added. CustomInit has
 * to run before the first show, as it records the place the animations return to.
 */
#include "story/GamePlayPhoneSMS.h"

#include <algorithm>
#include <cmath>

#include "app/GameManager.h"
#include "app/Utils.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "story/BaseGameWrapper.h"
#include "stage/ReducedMotion.h"
#include "platform/ui/CanvasGroup.h"
#include "story/SMSView.h"

namespace Quillora::GamePlay {

namespace {

Platform::Vector3 ToVec3(Platform::Vector2 v, float z) { return {v.x, v.y, z}; }

}  // namespace

// The wrapper is set after the component is added, so Awake cannot count on it. Without one,
// SenderColor falls back to fixed colours.
GamePlayPhoneSMS* GamePlayPhoneSMS::Create(Platform::GameObject* parent, int siblingIndex, BaseGameWrapper* wrapper) {
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    if (!parent) {
        Platform::LogError("the SMS phone needs a parent to live under");
        return nullptr;
    }
    Platform::GameObject* go = parent->AddChild(std::move(built.root), siblingIndex);
    // The bubbles are made from the templates, so the templates carry the bubble component.
    for (const char* path : {"Templates/IncomingSMS", "Templates/OutgoingSMS"})
        if (auto* t = go->Find(path)) t->AddComponent<SMSView>()->Bind();
    auto* phone = go->AddComponent<GamePlayPhoneSMS>();
    phone->wrapper = wrapper;
    return phone;
}

void GamePlayPhoneSMS::Awake() {
    Instance = this;
    Bind();
    if (headerText) headerText->text.clear();
    gameObject()->SetActive(false);
}

void GamePlayPhoneSMS::OnDestroy() {
    if (Instance == this) Instance.Reset();
    Platform::Scheduler::Instance().CancelInvoke(this);
}

bool GamePlayPhoneSMS::Bind() {
    // A second call after success does nothing, which keeps scrollBasePos_ and scrollBaseSize_ at
    // the layout's values once KeepMessagesAbove has resized the list.
    if (bound_) return true;
    Platform::GameObject* go = gameObject();
    if (auto* t = go->Find("Screen/Header/HeaderText")) headerText = t->GetComponent<Platform::Text>();
    if (auto* s = go->Find("Screen/ScrollView")) {
        scrollRect = s->GetComponent<Platform::ScrollRect>();
        scrollBasePos_ = s->transform.anchoredPosition;
        scrollBaseSize_ = s->transform.sizeDelta;
    }
    if (auto* a = go->Find("Screen/Header/Avatar")) headerAvatar_ = a->GetComponent<Platform::Image>();
    container = go->Find("Screen/ScrollView/Container");
    incomingSMSView = go->Find("Templates/IncomingSMS");
    outcomingSMSView = go->Find("Templates/OutgoingSMS");
    bound_ = container && incomingSMSView && outcomingSMSView;
    if (!bound_) Platform::LogError("GamePlayPhoneSMS layout lacks its container or bubble templates");
    return bound_;
}

Platform::Vector3 GamePlayPhoneSMS::LocalPosition() const {
    return ToVec3(gameObject()->transform.anchoredPosition, gameObject()->transform.localPosition.z);
}

void GamePlayPhoneSMS::SetLocalPosition(Platform::Vector3 p) {
    gameObject()->transform.anchoredPosition = {p.x, p.y};
    gameObject()->transform.localPosition.z = p.z;
}

void GamePlayPhoneSMS::CustomInit() {
    // Taken on the first call only, while the phone still stands where the layout put it; a later
    // call could record the hidden place as the resting one.
    if (!wasBaseInit) {
        wasBaseInit = true;
        baseLoc = LocalPosition();
        baseScale = gameObject()->transform.localScale;
    }
    move_.Kill(false);
    SetLocalPosition(hiddenLoc);
    gameObject()->transform.localScale = hiddenScale;
    hidden = true;
    gameObject()->SetActive(false);
}

void GamePlayPhoneSMS::ShowPhoneInAnim(int npc_id) {
    if (!hidden) return;
    // Marked shown before the history arrives, so another call in the meantime does not send a
    // second request.
    hidden = false;
    if (npc_id != 0) LoadHistory(npc_id);
    else SlideIn();
}

void GamePlayPhoneSMS::SlideIn() {
    move_.Kill(false);
    Platform::GameObject* go = gameObject();
    go->SetActive(true);
    if (GamePlay::ReducedMotion::Enabled()) {
        // No slide: the phone fades in where it rests.
        go->transform.anchoredPosition.y = baseLoc.y;
        go->transform.localScale = baseScale;
        FadeWithoutMotion(go, 1.f);
        return;
    }
    move_ = Platform::Sequence::Create();
    move_.Append(Platform::Tweens::AnchorPosY(go, baseLoc.y, SLIDE_SECONDS))
        .Insert(SCALE_START, Platform::Tweens::Scale(go, baseScale, SCALE_SECONDS))
        .SetTarget(go);
}

void GamePlayPhoneSMS::HidePhoneOutAnim() {
    if (hidden) return;
    // The object stays active after the slide; it is merely out of sight at hiddenLoc.y, from
    // where the next SlideIn starts.
    hidden = true;
    move_.Kill(false);
    Platform::GameObject* go = gameObject();
    if (GamePlay::ReducedMotion::Enabled()) {
        FadeWithoutMotion(go, 0.f);
        return;
    }
    move_ = Platform::Sequence::Create();
    move_.Append(Platform::Tweens::AnchorPosY(go, hiddenLoc.y, SLIDE_SECONDS))
        .Join(Platform::Tweens::Scale(go, hiddenScale, SLIDE_SECONDS))
        .SetTarget(go);
}

void GamePlayPhoneSMS::ClearMessagesContainer() { Helpers::Utils::RemoveAllChildren(container.Get()); }

// Children no longer alive can still be in the container's list, so they are left out. The
// pointers are borrowed and hold only as long as the bubbles do.
std::vector<Platform::GameObject*> GamePlayPhoneSMS::Messages() const {
    std::vector<Platform::GameObject*> out;
    if (!container) return out;
    for (const auto& child : container->children())
        if (child->IsAlive()) out.push_back(child.get());
    return out;
}

void GamePlayPhoneSMS::LoadHistory(int npc_id) {
    // Set before the request goes out, so a SetupNPC or SetupMe started right after the show
    // already waits.
    state_isWaitingForSMSHistory = true;
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_chapterSMSList(npc_id), "GET");
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    Platform::Handle<GamePlayPhoneSMS> self(this);
    Api::ClientServerManager::SendServerCall<ChapterSMSResponse::RootObject>(
        request,
        std::function<void(const ChapterSMSResponse::RootObject&)>([self](const ChapterSMSResponse::RootObject& r) {
            if (!self) return;
            GameManager* gm = GameManager::Instance.Get();
            if (gm && gm->Response_IsLoggedOut(r)) return;
            if (GameManager::Response_HasErrors(r)) {
                // The waiting flag stays set: the step's messages must not pretend the
                // conversation is complete; the popup's option leads back to the chapters.
                if (gm) gm->Response_ShowErrors("getAPI_chapterSMSList", r, true);
                return;
            }
            // The history is filled in before the flag is cleared: UpdatePhoneMessagesFromServer
            // empties the container first and would wipe a step's bubble added earlier.
            self->UpdatePhoneMessagesFromServer(r);
            self->state_isWaitingForSMSHistory = false;
            self->SlideIn();
        }),
        true, false);
}

// Replaces the whole list with the history, in the order received. Only an item's first text is
// shown, stripped of HTML tags, and an item whose type is neither me nor npc is passed over. The
// header ends up with the last shown npc item that has a name: for the names A, none, B it reads
// B.
void GamePlayPhoneSMS::UpdatePhoneMessagesFromServer(const ChapterSMSResponse::RootObject& response) {
    ClearMessagesContainer();
    for (const auto& item : response.payload.items) {
        // A message without any text has nothing to show; the conversation goes on without it.
        if (item.texts.empty()) continue;
        const std::string text = Helpers::Utils::RemoveHTMLTagsFromText(item.texts.front().text);
        if (item.type == "me") {
            AddBubble(outcomingSMSView, text, item.name,
                      SenderColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR));
        } else if (item.type == "npc") {
            const int code = item.gender == "male" ? BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR
                                                   : BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR;
            AddBubble(incomingSMSView, text, item.name, SenderColor(code));
            if (!item.name.empty()) SetContact(item.name, item.gender == "male");
        }
    }
    ScheduleScrollAndRebuild();
}

// The state is taken by value because the routine can be suspended for many frames, longer than
// the caller's object may last.
Platform::Routine GamePlayPhoneSMS::SetupNPC(GamePlayScreenState state) {
    Platform::Handle<GamePlayPhoneSMS> self(this);
    // Polled once per frame, as the gameplay screen's other routines do.
    while (self && self->state_isWaitingForSMSHistory) co_await Platform::NextFrame{};
    if (!self) co_return;
    self->AddBubble(self->incomingSMSView, state.text, state.npcHeaderText,
                    self->ThemeNameColor(state.gender == "male"));
    if (!state.npcHeaderText.empty()) self->SetContact(state.npcHeaderText, state.gender == "male");
    if (showTapHint) showTapHint(TAP_HINT_DELAY);
    self->ScheduleScrollAndRebuild();
}

// Unlike SetupNPC it leaves the contact in the header alone, as the player is the sender, and asks
// for no tap hint.
Platform::Routine GamePlayPhoneSMS::SetupMe(std::string header, std::string text) {
    Platform::Handle<GamePlayPhoneSMS> self(this);
    // Polled once per frame, as the gameplay screen's other routines do.
    while (self && self->state_isWaitingForSMSHistory) co_await Platform::NextFrame{};
    if (!self) co_return;
    self->AddBubble(self->outcomingSMSView, text, header,
                    self->SenderColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR));
    self->ScheduleScrollAndRebuild();
}

Platform::GameObject* GamePlayPhoneSMS::AddBubble(const Platform::Handle<Platform::GameObject>& templ,
                                                  const std::string& text, const std::string& sender,
                                                  Platform::Color senderColor) {
    if (!templ || !container) return nullptr;
    Platform::GameObject* bubble = Helpers::Utils::Instantiate(*templ.Get(), container.Get(), -1);
    if (!bubble) return nullptr;
    // Set outright, so the bubble does not depend on the active state and scale its template is
    // kept in.
    bubble->SetActive(true);
    bubble->transform.localScale = {1, 1, 1};
    bubble->transform.localPosition = {1, 1, 0};
    if (auto* view = bubble->GetComponent<SMSView>()) {
        view->SetText(text);
        view->SetHeaderText(sender);
        view->SetHeaderTextColor(senderColor.r, senderColor.g, senderColor.b, senderColor.a);
    }
    return bubble;
}

void GamePlayPhoneSMS::FadeWithoutMotion(Platform::GameObject* go, float to) {
    auto* group = go->GetComponent<Platform::CanvasGroup>();
    if (!group) group = go->AddComponent<Platform::CanvasGroup>();
    // A fade in starts from transparent. A fade out starts from the present alpha, so one that
    // cuts a fade in short at 0.4 goes from 0.4 down to 0.
    if (to > 0.f) group->alpha = 0.f;
    const float hiddenY = hiddenLoc.y;
    move_ = Platform::Sequence::Create();
    move_.Append(Platform::Tweens::Float(
                     group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, FADE_SECONDS))
        .SetTarget(go);
    if (to <= 0.f)
        move_.OnComplete([go, group, hiddenY] {
            // Out of sight as a slid-out phone would be, and whole again for the next time.
            go->transform.anchoredPosition.y = hiddenY;
            group->alpha = 1.f;
        });
}

void GamePlayPhoneSMS::SetTextScale(float factor) {
    if (factor <= 0 || factor == textScale_) return;
    // Fonts are multiplied by the step from the scale already applied, not by the factor itself.
    // Going from 1.5 to 1.2 gives a ratio of 0.8, so a size of 45 becomes 36. Zero and negative
    // factors are turned away above, so textScale_ is not set to a value that would break the next
    // division.
    const float ratio = factor / textScale_;
    textScale_ = factor;
    const auto scale = [ratio](Platform::GameObject* root) {
        if (!root) return;
        if (auto* view = root->GetComponent<SMSView>())
            for (const auto& t : {view->text, view->headerText})
                if (t) t->fontSize *= ratio;
    };
    // The templates are scaled along with the bubbles on show, so later copies come out at the
    // same size.
    scale(incomingSMSView.Get());
    scale(outcomingSMSView.Get());
    if (Platform::GameObject* list = container.Get())
        for (size_t i = 0; i < list->childCount(); ++i) scale(list->GetChild(i));
    if (container) ScheduleScrollAndRebuild();
}

// Both run after a delay, to give the canvas time to lay out the new bubbles; scrolling at once
// would go by the old content height.
void GamePlayPhoneSMS::ScheduleScrollAndRebuild() {
    Platform::Handle<GamePlayPhoneSMS> self(this);
    auto& s = Platform::Scheduler::Instance();
    s.Invoke(this, INVOKE_SCROLL, SCROLL_DELAY, [self] {
        if (self) self->ScrollToBottom();
    });
    s.Invoke(this, INVOKE_REBUILD, REBUILD_DELAY, [self] {
        if (self) self->RebuildLayout();
    });
}

void GamePlayPhoneSMS::ScrollToBottom() {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0.f);
}

void GamePlayPhoneSMS::RebuildLayout() {
    // The canvas lays everything out again every frame; switching the list's layout off and
    // on drops whatever it cached of the old children.
    if (!container) return;
    if (auto* group = container->GetComponent<Platform::LayoutGroup>()) {
        group->SetEnabled(false);
        group->SetEnabled(true);
    }
}

// The wrapper decides when there is one; otherwise the fixed colours are used, with white for a
// code not listed.
Platform::Color GamePlayPhoneSMS::SenderColor(int code) const {
    if (wrapper) return wrapper->GetColor(code);
    switch (code) {
        case BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR:
            return Helpers::Utils::Color("#FEA005");
        case BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR:
            return Helpers::Utils::Color("#03A9F4");
        case BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR:
            return Helpers::Utils::Color("#E83687");
        default:
            return Platform::Color::White();
    }
}

// The theme's colour comes first, if there is a theme and its hex string can be parsed; otherwise
// SenderColor picks by code.
Platform::Color GamePlayPhoneSMS::ThemeNameColor(bool male) const {
    const ConfigBig::Theme* theme = GameManager::Instance && GameManager::Instance->gameData
                                        ? GameManager::Instance->gameData->GetTheme()
                                        : nullptr;
    if (theme) {
        const std::string& hex =
            male ? theme->gameplay_label_male_background_color : theme->gameplay_label_female_background_color;
        Platform::Color c;
        if (Helpers::Utils::TryParseHtmlColor(hex, c)) return c;
    }
    return SenderColor(male ? BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR
                            : BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR);
}

void GamePlayPhoneSMS::SetContact(const std::string& name, bool male) {
    if (headerText) headerText->text = name;
    if (headerAvatar_) headerAvatar_->color = ThemeNameColor(male);
}

// Shortens the list from below so that its messages end above screenY, a position in screen pixels
// that grows downwards. A negative screenY gives the list its full height back.
void GamePlayPhoneSMS::KeepMessagesAbove(float screenY) {
    Platform::ScrollRect* scroll = scrollRect.Get();
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    if (!scroll || !canvas || canvas->scaleFactor() <= 0) return;
    auto& t = scroll->gameObject()->transform;
    const float pixelsPerUnit = canvas->scaleFactor() * t.lossyScale.y;
    if (pixelsPerUnit <= 0 || t.screenRect.height <= 0) return;
    float reserve = 0.f;
    if (screenY >= 0) {
        // Where the list would end without any room kept free.
        const float baseBottom = t.screenRect.y + t.screenRect.height + reservedBottom_ * pixelsPerUnit;
        // With baseBottom at 1000, screenY at 800 and 2 pixels to the unit, 100 units are kept
        // free, plus the gap. A screenY far enough below the list makes the sum negative, which
        // becomes 0.
        reserve = std::max(0.f, (baseBottom - screenY) / pixelsPerUnit + ANSWERS_GAP / t.lossyScale.y);
        // The most that can be reserved is the list's full height less ANSWERS_GAP, so a strip of
        // that height stays for the messages.
        reserve = std::min(reserve, std::max(0.f, t.screenRect.height / pixelsPerUnit + reservedBottom_ - ANSWERS_GAP));
    }
    // Changes under half a unit are ignored, so tiny shifts do not set off a new scroll and
    // rebuild.
    if (std::abs(reserve - reservedBottom_) < 0.5f) return;
    reservedBottom_ = reserve;
    // The list's bottom edge rises by `reserve`; its top edge stays.
    t.sizeDelta.y = scrollBaseSize_.y - reserve;
    // With a reserve of 100 the height drops by 100 and the centre rises by 50, so the bottom goes
    // up by 100 and the top stays; this counts on a pivot in the middle. Both values start from
    // the layout's own, so repeated calls do not add up.
    t.anchoredPosition.y = scrollBasePos_.y + reserve / 2.f;
    ScheduleScrollAndRebuild();
}

void GamePlayPhoneSMS::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(headerText);
    remap.Fix(headerAvatar_);
    remap.Fix(scrollRect);
    remap.Fix(container);
    remap.Fix(incomingSMSView);
    remap.Fix(outcomingSMSView);
}

}  // namespace Quillora::GamePlay
