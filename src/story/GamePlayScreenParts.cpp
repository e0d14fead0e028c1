/*
 * Looks up the objects and components of the gameplay layout by path and stores them for the
 * screen. Bind walks the whole layout through one Finder, which notes the first required thing
 * that is missing, and BindBubble does the same for each text bubble. Optional parts are looked up
 * directly on the root, so their absence is no error.
 */
#include "story/GamePlayScreenParts.h"

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "stage/TapAnimation.h"
#include "story/TextTypewriterEffect.h"

namespace Quillora::GamePlay {

namespace {

// Keeps references to the root and to the caller's error string, so both must outlive it. Lookups
// go on after a miss, but only the first message is kept: the absence of a parent is not hidden by
// that of its children.
class Finder {
public:
    Finder(Platform::GameObject& root, std::string& error) : root_(root), error_(error) {}

    Platform::GameObject* Object(const std::string& path) {
        Platform::GameObject* go = root_.Find(path);
        if (!go && error_.empty()) error_ = "no object \"" + path + "\"";
        return go;
    }
    // Returns null for a missing object or a missing component, with a different message for each.
    template <class T>
    T* Get(const std::string& path) {
        Platform::GameObject* go = Object(path);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c && error_.empty()) error_ = "\"" + path + "\" lacks a needed component";
        return c;
    }

private:
    Platform::GameObject& root_;
    std::string& error_;
};

// All bubbles share one inner structure. The text lies inside its sizer, and its object also
// carries the typewriter. Without a name plate those two fields are left untouched, so callers
// must expect them to be empty.
void BindBubble(Finder& f, const std::string& path, bool hasNamePlate, BubbleParts& b) {
    b.panel = f.Object(path);
    b.group = f.Get<Platform::CanvasGroup>(path);
    b.textLayout = f.Get<Platform::HorizontalOrVerticalLayoutGroup>(path + "/Bubble/Row");
    b.sizer = f.Get<Platform::Text>(path + "/Bubble/Row/TextSizer");
    b.text = f.Get<Platform::Text>(path + "/Bubble/Row/TextSizer/Text");
    b.typewriter = f.Get<TypeWriter::TextTypewriterEffect>(path + "/Bubble/Row/TextSizer/Text");
    if (hasNamePlate) {
        b.namePlateBackground = f.Get<Platform::Image>(path + "/Bubble/NamePlate");
        b.namePlateText = f.Get<Platform::Text>(path + "/Bubble/NamePlate/Label");
    }
}

}  // namespace

bool GamePlayScreenParts::Bind(Platform::GameObject& root, std::string& error) {
    // Needed for the result: Finder writes only into an empty string and success is judged by it,
    // so old text would hide new errors and make a good layout fail.
    error.clear();
    Finder f(root, error);
    BindBubble(f, "Bubbles/NarrativePanel", false, narrative);
    BindBubble(f, "Bubbles/NPCPanel", true, npc);
    BindBubble(f, "Bubbles/MePanel", true, me);
    BindBubble(f, "Bubbles/ThoughtsPanel", true, thoughts);
    voiceTriangle = f.Object("Bubbles/NPCPanel/Bubble/NamePlate/Voice");

    answersPanel = f.Object("AnswersPanel");
    answersGroup = f.Get<Platform::CanvasGroup>("AnswersPanel");
    // A layout must hold all ANSWER_BUTTONS buttons with their labels, named from Answer0 up; a
    // single missing one fails the binding.
    for (int i = 0; i < ANSWER_BUTTONS; ++i) {
        const std::string path = "AnswersPanel/Answer" + std::to_string(i);
        answerObj[i] = f.Object(path);
        answerObjText[i] = f.Get<Platform::Text>(path + "/Label");
        // Optional: a layout without price marks shows the answers alone.
        if (auto* price = root.Find(path + "/Price")) {
            answerPrice[i] = price;
            // The value is looked up below the mark itself, and a mark without one is accepted.
            if (auto* value = price->Find("Value")) answerPriceText[i] = value->GetComponent<Platform::Text>();
        }
    }

    inputPanel = f.Object("InputPanel");
    inputGroup = f.Get<Platform::CanvasGroup>("InputPanel");
    inputField = f.Get<Platform::InputField>("InputPanel/Field");
    inputPlaceholder = f.Get<Platform::Text>("InputPanel/Field/Placeholder");
    // The label is optional in a layout.
    if (auto* label = root.Find("InputPanel/Label")) inputLabel = label->GetComponent<Platform::Text>();

    eventImageHolder = f.Object("EventImageHolder");
    eventImageObj = f.Object("EventImageHolder/Area/Picture/Image");
    eventImage = f.Get<Platform::Image>("EventImageHolder/Area/Picture/Image");
    eventImageFitter = f.Get<Platform::AspectRatioFitter>("EventImageHolder/Area/Picture");
    eventImageFrame = f.Object("EventImageHolder/Frame");

    topPanel = f.Object("TopPanel");
    topPanelText = f.Get<Platform::Text>("TopPanel/ChapterName");
    bottomDressUpButton = f.Object("BottomPanel");
    dressUpButton = f.Object("BottomPanel/BtnDressUp");
    tapAnimation = f.Get<Helpers::TapAnimation>("TapHint");
    // The animation above is required, but its hint object is not, so this may be null.
    tapHint = root.Find("TapHint/Hint");
    if (auto* energy = root.Find("EnergyBadge/Value")) energyText = energy->GetComponent<Platform::Text>();
    // After a failure the fields that were found stay set and the others are null, so the parts
    // should be used only when this is true.
    return error.empty();
}

}  // namespace Quillora::GamePlay
