/*
 * Keeps a text element in step with the current dictionary. Being enabled, a game data load and a
 * dictionary change each lead to UpdateText, which first makes sure of the text element through
 * Bind. It then writes either a filled template or the value of a single key. Bind also spots the
 * template mark, and must do so before the first write replaces the element's original text.
 */
#include "app/LocalizedLabel.h"

#include "app/ActionEvents.h"
#include "app/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Quillora::Localization {

// The subscription ids keep their default 0, so destroying a copy cannot cancel the subscriptions
// of its source; the copy gets its own in Awake.
LocalizedLabel::LocalizedLabel(const LocalizedLabel& other)
    : Platform::ComponentT<LocalizedLabel>(),
      localizedKey(other.localizedKey),
      shouldCapitalize(other.shouldCapitalize),
      textComponent(other.textComponent),
      stringParseTranslation(other.stringParseTranslation),
      stringParseText(other.stringParseText) {}

void LocalizedLabel::Awake() {
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([this] { OnLoadGameData(); });
    // A label on screen follows the dictionary in force; hidden ones refresh when shown.
    dictionarySubscription_ = LocalizationManager::OnDictionaryChanged.Subscribe([this] { OnLoadGameData(); });
    Bind();
}

// Both handlers capture a bare this, so they have to be removed before the label goes away. An id
// of 0 means not subscribed.
void LocalizedLabel::OnDestroy() {
    if (loadSubscription_) ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    loadSubscription_ = 0;
    if (dictionarySubscription_) LocalizationManager::OnDictionaryChanged.Unsubscribe(dictionarySubscription_);
    dictionarySubscription_ = 0;
}

void LocalizedLabel::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(textComponent); }

Platform::Text* LocalizedLabel::Bind() {
    Platform::Text* text = textComponent.Get();
    // A copied handle can still point at the source label's element. One on another object is
    // dropped and looked up again here.
    if (text && text->gameObject() != gameObject()) text = nullptr;
    if (!text) {
        text = gameObject()->GetComponent<Platform::Text>();
        textComponent = text;
    }
    // A copy of a label that already showed its template keeps the template it was given.
    if (text && !stringParseTranslation && text->text.starts_with(TEMPLATE_MARK)) {
        // Setting the flag makes this happen once: "!!Hi $$NAME$$" is kept as "Hi $$NAME$$", and
        // later calls leave the stored template alone.
        stringParseTranslation = true;
        stringParseText = text->text.substr(2);
    }
    return text;
}

void LocalizedLabel::OnEnable() {
    if (LocalizationManager::Exists() && LocalizationManager::Instance().IsDictionaryLoaded()) UpdateText();
}

void LocalizedLabel::OnLoadGameData() {
    if (isActiveAndEnabled()) UpdateText();
}

// Pieces alternate between plain text and key, starting with plain. "Hello $$PLAYER$$!" gives
// "Hello ", the value of PLAYER, then "!". A template that starts with a mark yields an empty
// plain piece first, which keeps the alternation right. After a mark with no partner the whole
// rest is taken as a key.
std::string LocalizedLabel::TranslateTemplate(const std::string& templ) {
    auto& manager = LocalizationManager::Instance();
    std::string out;
    size_t pos = 0;
    bool isKey = false;
    while (true) {
        size_t mark = templ.find(KEY_MARK, pos);
        std::string piece = templ.substr(pos, mark == std::string::npos ? std::string::npos : mark - pos);
        out += isKey ? manager.GetValueForKey(piece, false) : piece;
        if (mark == std::string::npos) break;
        pos = mark + 2;
        isKey = !isKey;
    }
    return out;
}

void LocalizedLabel::UpdateText() {
    Platform::Text* text = Bind();
    if (!text) return;
    if (stringParseTranslation) {
        text->text = TranslateTemplate(stringParseText);
        return;
    }
    // Without a key the element keeps the text it has; the warning carries the parent's path so
    // the object can be found in the layout.
    if (localizedKey.empty()) {
        const Platform::GameObject* parent = gameObject()->parent();
        Platform::LogWarning("Localization key for gameobject: " + gameObject()->name() + " is missing (" +
                             (parent ? parent->Path() : std::string()) + ")");
        return;
    }
    text->text = LocalizationManager::Instance().GetValueForKey(localizedKey, shouldCapitalize);
}

}  // namespace Quillora::Localization
