/*
 * Switches on the objects of starFX one by one from a countdown in Update, then schedules Finito
 * to switch the controller's own object off.
 */
#include "stage/starFxControllerFP.h"

#include "platform/time/Scheduler.h"

namespace Quillora::Helpers {

void starFxControllerFP::Awake() { myStarFxController = this; }

void starFxControllerFP::Start() { ResetAnim(); }

void starFxControllerFP::ResetAnim() {
    if (!starFX.empty() && starFX.front()) starFX.front()->SetActive(false);
    currentEa = 0;
    isEnd = false;
    isEnd2 = false;
    currentDelay = delay;
}

void starFxControllerFP::Update(float deltaTime) {
    if (isEnd) return;
    currentDelay -= deltaTime;
    if (currentDelay > 0) return;
    // Reached one delay after the last star: with ea 3 and delay 0.2, stars come at about 0.2, 0.4
    // and 0.6 s, this at 0.8 and Finito at 1.8.
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
        Platform::Scheduler::Instance().Invoke(this, "Finito", 1.f, [this] { Finito(); });
        return;
    }
    if (currentEa >= 0 && currentEa < static_cast<int>(starFX.size()) && starFX[static_cast<size_t>(currentEa)])
        starFX[static_cast<size_t>(currentEa)]->SetActive(true);
    ++currentEa;
    currentDelay = delay;
}

void starFxControllerFP::Finito() {
    // Lets Update count again should the object be switched back on.
    isEnd = false;
    gameObject()->SetActive(false);
}

}  // namespace Quillora::Helpers
