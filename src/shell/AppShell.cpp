/*
 * Assembles the whole interface in one call and can describe its live state as JSON. Build
 * registers the component factories, creates the canvas, adds screens and overlays as its children
 * in drawing order, and then creates the application root, which is handed some of the screens
 * made before it. A failed layout does not stop the work: the first message stays in the result's
 * error text, later steps test their pointers for null, and success is judged from that text at
 * the end. StateJson keeps nothing from Build; it reads the singletons afresh on each call and
 * leaves out what does not exist yet.
 */
#include "shell/AppShell.h"

#include "app/ScreenCanvas.h"

#include <map>

#include "app/AppComponents.h"
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/Config.h"
#include "app/CustomScreen.h"
#include "app/CustomizeUI.h"
#include "app/GameManager.h"
#include "app/InfoPanel.h"
#include "app/Loader.h"
#include "app/LoadingPanel.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PlaceholderScreen.h"
#include "app/PopupScreen.h"
#include "app/SplashScreen.h"
#include "app/TitleScreen.h"
#include "app/UpdatePopup.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeScreen.h"
#include "home/LeftPanelScreen.h"
#include "home/TapBarMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/PackedSprites.h"
#include "platform/gfx/Texture.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ComponentRegistry.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "shell/DressUpWiring.h"
#include "shell/GamePlayWiring.h"
#include "shell/RewardsWiring.h"
#include "shell/SettingsWiring.h"
#include "shell/ShellAccountServices.h"
#include "shell/StartupWiring.h"

namespace Quillora {

namespace {

// Build also passes this name to Place as a layout name, so a change to the constant has to be
// matched by the layout.
constexpr const char* BLOCKER_NAME = ScreenCanvas::BLOCKER_NAME;

// Pictures packed with the application, shared for the run and decoded when first drawn.
Platform::SpritePtr LoadResourceSprite(const std::string& name) { return Platform::PackedSprites::Load(name); }

// The static flag makes this a one-time step per process, so building a second shell does not
// register the factory again.
void RegisterShellComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::ComponentRegistry::Register(
        "CustomizeUI",
        Platform::ComponentRegistry::SimpleFactory([](Platform::GameObject& go, const nlohmann::json& d) {
            // These starting values are what the component receives for a field that its read
            // leaves untouched.
            int cssClass = static_cast<int>(UI::UICssClass::None), componentType = 0;
            bool hasAlpha = false, islog = false;
            float alpha = 1.f;
            // The braced list is evaluated in full, left to right, before the loop starts. All
            // five fields are therefore read even if the first one fails, and the error returned
            // is the earliest in this order.
            for (auto err : {Platform::LayoutJson::ReadInt(d, "cssClass", cssClass),
                             Platform::LayoutJson::ReadInt(d, "componentType", componentType),
                             Platform::LayoutJson::ReadBool(d, "hasAlpha", hasAlpha),
                             Platform::LayoutJson::ReadFloat(d, "alpha", alpha),
                             Platform::LayoutJson::ReadBool(d, "islog", islog)})
                if (!err.empty()) return err;
            // Checked before the component is added, so a refused number leaves the object without
            // a half-configured CustomizeUI. The bounds are inclusive: 0 and 3 pass, -1 and 4 do
            // not.
            if (componentType < 0 || componentType > 3) return std::string("componentType: expected 0 to 3");
            auto* c = go.AddComponent<UI::CustomizeUI>();
            c->cssClass = static_cast<UI::UICssClass>(cssClass);
            c->componentType = static_cast<UI::ComponentType>(componentType);
            c->hasAlpha = hasAlpha;
            c->alpha = alpha;
            c->islog = islog;
            // An empty string means success to the factory, the same convention the reads above
            // follow.
            return std::string();
        }));
}

// A file that cannot be read is logged but does not fail the build: the caller gets an empty JSON
// object in place of the text. The contents are returned unparsed.
std::string ReadConfigDocument() {
    auto path = Platform::Resources::Root() / "config" / "configJSON.json";
    auto bytes = Platform::ReadFileBytes(path);
    if (!bytes) {
        Platform::LogError("local configuration " + path.string() + " is missing; built-in defaults apply");
        return "{}";
    }
    return *bytes;
}

// Describes one audio channel, or gives JSON null when the source is gone.
nlohmann::json ChannelJson(const Platform::AudioSource* source) {
    if (!source) return nullptr;
    nlohmann::json clip = nullptr;
    // An assigned clip takes precedence. Without one, the name of the last one-shot sound is
    // reported, which may have finished already, so "playing" has to be read along with it. With
    // neither, the clip stays null.
    if (source->clip) clip = source->clip->name();
    else if (!source->lastOneShotName().empty()) clip = source->lastOneShotName();
    return {{"clip", clip}, {"playing", source->isPlaying()}, {"volume", source->volume}};
}

// Builds one layout under `parent`; records the first failure.
Platform::GameObject* Place(Platform::GameObject* parent, const char* layout, AppShellResult& result) {
    auto built = Platform::LayoutLoader::Load(layout);
    if (!built) {
        // The first failure is kept because the result carries one message; later ones still reach
        // the log. Callers must test the returned pointer before adding a component to it.
        if (result.error.empty()) result.error = built.error;
        Platform::LogError("layout " + std::string(layout) + ": " + built.error);
        return nullptr;
    }
    // The parent takes ownership of the built tree, and the raw pointer returned is a borrowed
    // one.
    return parent->AddChild(std::move(built.root));
}

}  // namespace

// The order of the steps matters here: factories are registered before any layout is loaded, the
// blocker is placed before the screens that are inserted at its index, and the root is created
// after the objects it is given. Moving a Place call changes what covers what.
AppShellResult AppShell::Build(Platform::Scene& scene, const AppShellOptions& options) {
    AppShellResult result;
    scene.MakeCurrent();
    RegisterShellComponents();
    RegisterAppComponents();
    // A provider installed earlier by the caller is kept; the packed pictures are just the
    // default.
    if (!Platform::LayoutLoader::spriteProvider()) Platform::LayoutLoader::SetSpriteProvider(LoadResourceSprite);

    Platform::GameObject* canvas = scene.CreateRoot(CANVAS_NAME);
    canvas->transform.Stretch();
    canvas->AddComponent<Platform::Canvas>();
    auto* scaler = canvas->AddComponent<Platform::CanvasScaler>();
    scaler->uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    result.canvas = canvas;

    // Drawing order: screens, the transition blocker, then the overlays from lowest to highest.
    // The navigation panel and the tab bar lie over the screens they are opened on.
    Platform::GameObject* placeholder = nullptr;
    // These three stay null without start-up, and also when their layout fails to build, so each
    // later use tests them first.
    UI::SplashScreen* splash = nullptr;
    UI::TitleScreen* title = nullptr;
    Home::HomeScreen* home = nullptr;
    if (options.runStartup) {
        InstallStartupWiring();
        if (auto* go = Place(canvas, "SplashScreen", result)) splash = go->AddComponent<UI::SplashScreen>();
        if (auto* go = Place(canvas, "TitleScreen", result)) title = go->AddComponent<UI::TitleScreen>();
        if (auto* go = Place(canvas, "HomeScreen", result)) home = go->AddComponent<Home::HomeScreen>();
        if (auto* go = Place(canvas, "ChaptersListScreen", result)) go->AddComponent<Home::ChaptersListScreen>();
        if (auto* go = Place(canvas, "LeftPanelScreen", result)) go->AddComponent<Home::LeftPanelScreen>();
        if (auto* go = Place(canvas, "TapBarMenu", result)) go->AddComponent<Home::TapBarMenu>();
        if (!GamePlayWiring::Install(canvas) && result.error.empty())
            result.error = "the gameplay screens could not be built";
        // The account module builds its own objects and hands each one back through this callback,
        // which gives ownership to the canvas. The canvas pointer is captured by value, so the
        // callback does not depend on this function's locals.
        result.accounts = Account::AccountScreens::Build(
            [canvas](std::unique_ptr<Platform::GameObject> go) {
                return ScreenCanvas::AddScreen(canvas, std::move(go));
            },
            options.accountServices ? options.accountServices : std::make_shared<ShellAccountServices>());
        // Copied up only if nothing failed earlier, which keeps the rule that the first error
        // wins; the account error remains readable in result.accounts.
        if (!result.accounts.error.empty() && result.error.empty()) result.error = result.accounts.error;
    } else {
        placeholder = Place(canvas, "PlaceholderScreen", result);
    }
    // Built in both modes. It starts switched off, and its sibling index marks the boundary
    // between screens and overlays for the insertions further down. If it could not be built,
    // those insertions are skipped, and Place has already recorded the error.
    Platform::GameObject* blocker = Place(canvas, BLOCKER_NAME, result);
    if (blocker) blocker->SetActive(false);
    if (auto* go = Place(canvas, "LoadingPanel", result)) go->AddComponent<UI::LoadingPanel>();
    // The same layout is loaded a second time, but this copy gets no LoadingPanel component here.
    // It is a plain object, renamed to tell it apart and handed to the root below, which leaves
    // the first copy as the one driven by UI::LoadingPanel.
    Platform::GameObject* interstitial = Place(canvas, "LoadingPanel", result);
    if (interstitial) {
        // The same look while an interstitial advert opens, but over a plain dimmed screen.
        interstitial->SetName("InterstitialLoadingPanel");
        if (auto* splashBg = interstitial->Find("SplashBackground")) splashBg->SetActive(false);
        interstitial->SetActive(false);
    }
    // The shop goes under the blocker with the other screens; its price popup over the loading
    // panels and under the update offer and the message box.
    if (options.runStartup && blocker && !DressUpWiring::InstallShop(canvas, blocker->GetSiblingIndex(), canvas) &&
        result.error.empty())
        result.error = "the dress-up screen could not be built";
    // The returned value is dropped on purpose: the error text is passed in, and the final verdict
    // depends on that text alone.
    if (options.runStartup) (void)InstallSettingsWiring(canvas, result.error);
    // The blocker's index is asked for again, not reused from the shop's call, because a screen
    // inserted beneath the blocker moves it further along.
    if (options.runStartup && blocker && !RewardsWiring::InstallScreens(canvas, blocker->GetSiblingIndex()) &&
        result.error.empty())
        result.error = "the free-energy screen could not be built";
    if (options.runStartup)
        if (auto* go = Place(canvas, "UpdatePopup", result)) go->AddComponent<UI::UpdatePopup>();
    // The rating prompt under the message box.
    if (options.runStartup) (void)RewardsWiring::InstallOverlays(canvas);
    if (auto* go = Place(canvas, "PopupScreen", result)) go->AddComponent<UI::PopupScreen>();
    if (auto* go = Place(canvas, "NetErrorPopupScreen", result)) go->AddComponent<UI::NetErrorPopupScreen>();
    if (auto* go = Place(canvas, "InfoPanel", result)) go->AddComponent<UI::InfoPanel>();

    // With start-up this is the splash screen, otherwise the placeholder. If the chosen one's
    // layout failed, it stays null and the root is given no first screen.
    CustomScreen* first = nullptr;
    if (splash) first = splash;
    else if (placeholder) first = placeholder->AddComponent<UI::PlaceholderScreen>();

    Platform::GameObject* loaderObject = scene.CreateRoot("Loader");
    auto* loader = loaderObject->AddComponent<Loader>();
    // An empty option means "read the file", so a caller who wants an empty configuration has to
    // pass "{}".
    const std::string configJSON = options.configJSON.empty() ? ReadConfigDocument() : options.configJSON;
    // The configuration text is captured by copy and outlives this call inside the factory. The
    // scene is captured by reference, so it must still exist whenever the loader uses the factory.
    loader->gameManager = [&scene, configJSON] {
        auto* go = scene.CreateRoot(ROOT_NAME);
        auto* gm = go->AddComponent<GameManager>();
        gm->configJSON = configJSON;
        return gm;
    };
    GameManager* root = loader->CreateRoot();
    Platform::GameObject* rootObject = root->gameObject();
    // The overrides are set once the root exists, the server address first and the listed pairs
    // after it. A "gameApi" pair in the list is therefore set later than the address from
    // serverOverride. The advert callback follows both, when the addresses are in place.
    if (!options.serverOverride.empty()) Config::SetOverride("gameApi", options.serverOverride);
    for (const auto& [key, value] : options.configOverrides) Config::SetOverride(key, value);
    RewardsWiring::PointAdvertCallbackAtServer();
    root->interstitialLoadingPanel = interstitial;
    // In spite of its name, pushPlaceholder also decides whether the splash screen is opened in a
    // start-up run.
    if (options.pushPlaceholder && first) root->firstScreen = first;
    if (title) root->titleScreen = title;
    if (home) root->homeScreen = home;
    result.root = rootObject;

    // The stack finds the blocker now that it exists.
    (void)BackStackManager::Instance();
    // On failure the canvas and root are still filled in, so a caller must look at ok and not at
    // the pointers.
    result.ok = result.error.empty();
    return result;
}

// Gathers the state from whichever singletons exist at the moment. The stack and popup keys are
// always present, while the others appear once their source does, so a reader must allow for
// missing keys.
nlohmann::json AppShell::StateJson() {
    nlohmann::json state;
    if (BackStackManager::Exists()) {
        auto& stack = BackStackManager::Instance();
        CustomScreen* top = stack.PeekScene();
        // Both arms are made json so that the conditional has a single type; an empty stack then
        // reads as null and not as an empty name.
        state["topScreen"] = top ? nlohmann::json(top->gameObject()->name()) : nlohmann::json(nullptr);
        state["stack"] = stack.StackNames();
        state["uiBlocked"] = stack.IsUIBlocked();
    } else {
        // The same three keys as above, so readers need no special case before the stack exists.
        state["topScreen"] = nullptr;
        state["stack"] = nlohmann::json::array();
        state["uiBlocked"] = false;
    }
    // Before the game data is there, "energy" and "loggedIn" are absent, which differs from zero
    // counters or a signed-out user.
    if (GameManager::Instance && GameManager::Instance->gameData) {
        const GameData& d = *GameManager::Instance->gameData;
        state["energy"] = {{"daily", d.EnergyDaily}, {"premium", d.EnergyPremium}, {"coins", d.Coins}};
        state["loggedIn"] = d.IsUserLoggedIn();
    }
    nlohmann::json popup = {{"shown", false}, {"queued", 0}};
    if (auto* p = UI::PopupScreen::Instance.Get()) {
        popup["shown"] = p->PopupState();
        popup["queued"] = p->popupDataArray.size();
        // Title and message are added only for a popup that is showing, and only if both text
        // parts exist, so leftover texts of a closed box are not reported.
        if (p->PopupState() && p->parts().title && p->parts().message) {
            popup["title"] = p->parts().title->text;
            popup["message"] = p->parts().message->text;
        }
    }
    state["popup"] = popup;
    if (Audio::AudioManager::Exists()) {
        auto& audio = Audio::AudioManager::Instance();
        state["audio"] = {{"music", ChannelJson(audio.musicSource.Get())},
                          {"effects", ChannelJson(audio.sfxSource.Get())},
                          {"sceneSound", ChannelJson(audio.musicExtraSource.Get())}};
    }
    if (auto* n = UI::NetErrorPopupScreen::Instance.Get())
        state["netErrorPopup"] = {{"shown", n->PopupState()}, {"retries", n->retryItems.size()}};
    if (auto* l = UI::LoadingPanel::instance.Get()) state["loading"] = l->IsLoading();
    if (auto* s = UI::SplashScreen::instance.Get()) state["startup"] = UI::SplashScreen::StageName(s->stage);
    if (auto* u = UI::UpdatePopup::instance.Get()) state["updatePopup"] = u->IsShown();
    return state;
}

}  // namespace Quillora
