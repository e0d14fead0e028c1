#pragma once

#include "app/AppEvent.h"

namespace Quillora {

// The three application-wide events: the configuration has been applied, the player signed
// out, the language changed.
class ActionEvents {
public:
    static inline AppEvent OnLoadGameData;
    static inline AppEvent OnLogoutPlayer;
    static inline AppEvent OnLanguageChanged;

    static void LoadGameData() { OnLoadGameData.Raise(); }
    static void LogoutPlayer() { OnLogoutPlayer.Raise(); }
    static void LanguageChanged() { OnLanguageChanged.Raise(); }
};

}  // namespace Quillora
